#pragma once
#include <QString>

#include "Strings.h"
#include "framed_group.h"

class QCheckBox;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace Orvane {
class OQMultiComboBox;
class SGrid;
}  // namespace Orvane

namespace Durvex {

class SGridObserver;

// Pieces shared by Create SGrid for Upscaling and Create SGrid for Downscaling.

// Their window: a non-modal dialog over the host's active top window, with title bar, system
// menu, minimise and maximise buttons.
QDialog* new_resize_window();

// A cell-count row: `title`, then "0" "x" "0" "x" "0" "=" "0", the four value labels (I, J,
// K, total) being stored in `labels` and named `name` + "_0" to "_3".
QHBoxLayout* cell_count_row(QWidget* parent, const QString& title, const QString& name,
                            QLabel* (&labels)[4]);
// Shows the three counts and their product in bold blue.
void show_cell_counts(QLabel* const (&labels)[4], long i, long j, long k);
// The grid's cell counts along I, J and K.
void grid_cells(const Orvane::SGrid& grid, long (&cells)[3]);

// A "Copy properties" or "Copy regions" row: the check box, then a multiple-selection list of
// the selected grid's properties or regions (`kind`) after the entry `all_word`, kept filled by
// an observer the caller owns.
QHBoxLayout* name_list_row(QWidget* parent, QCheckBox* check, const QString& list_tip,
                           const char* kind, const char* all_word, Orvane::OQMultiComboBox*& list,
                           SGridObserver*& observer);

// The "Build Attributes" group with its one check box, stored in `model_info`.
QGroupBox* build_attributes_group(QWidget* parent, QCheckBox*& model_info);

// The grids one command per enabled axis reads and writes: the source, a temporary
// "_tmpobj_" + name + suffix + k for every enabled axis k but the last (made free of every
// object's name), then the new grid. Command k reads entry k - 1 and writes entry k.
Orvane::List<QString> chain_names(const QString& source, const QString& name, const QString& suffix,
                                  int enabled_axes);
// The chain as far as its first `done` commands made it: the source, the temporaries they
// wrote, the new grid last; what OQSGUpscaleDialog::clean then destroys is the chain's own.
Orvane::List<QString> made_names(const Orvane::List<QString>& names, size_t done);

}  // namespace Durvex
