#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <string>

#include "Message.h"

namespace Durvex {
class OQSGDownscaleDialog;
class OQSGSectionDialog;
class OQSGUpscaleDialog;
}  // namespace Durvex

namespace Durvex::Test {

// Makes the host execute the grid commands (merge, subdivide) for real.
void register_grid_commands();

OQSGUpscaleDialog* open_upscale(const std::string& grid);
OQSGDownscaleDialog* open_downscale(const std::string& grid);

// A merge row as typed: from, to, step and, when not 0, the property section to keep.
struct MergeRow {
    int from, to, step, keep;
};
using MergeRows = QList<MergeRow>;
// A subdivide row as typed; an empty layering or thickness is left as proposed.
struct SubdivideRow {
    int from, to, amount;
    QString layering, thickness;
};
using SubdivideRows = QList<SubdivideRow>;

// Switches an axis tab (0, 1, 2 for I, J, K) on and types its rows, each new row added with
// the " N " button of the row above.
void set_merge_rows(OQSGUpscaleDialog* dialog, int axis, const MergeRows& rows);
void set_subdivide_rows(OQSGDownscaleDialog* dialog, int axis, const SubdivideRows& rows);

// The "Number of cells:" or "New number of cells:" values (I, J, K, total) as shown.
QStringList cell_counts(OQSGSectionDialog* dialog, bool fresh);
// The same without the rich-text wrapping.
QStringList plain_cell_counts(OQSGSectionDialog* dialog, bool fresh);

QStringList texts_at(Orvane::MessageLevel level);
// The names of the host's objects, sorted.
QStringList object_names();

}  // namespace Durvex::Test
