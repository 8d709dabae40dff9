#pragma once
#include <QString>

#include "OQSGSectionDialog.h"
#include "Strings.h"

class QButtonGroup;
class QGroupBox;
class QFrame;

namespace Orvane {
class OQDoubleLineEdit;
}

namespace Durvex {

class OQSGMergeAxisFullEditorMngr;

// Create SGrid for Upscaling: a coarser copy of a grid, merging groups of cells along any of
// I, J and K. One merge command per enabled axis, chained through temporary grids; the
// coarsening is recorded on the new grid as an upgridding activity.
class OQSGUpscaleDialog : public OQSGSectionDialog {
    Q_OBJECT
  public:
    OQSGUpscaleDialog();
    ~OQSGUpscaleDialog() override;

    Orvane::XMShell* build_shell() override;
    void updatePaintedSections() override;
    void updateCells() override;

    bool register_upgridding_activity(Orvane::SGrid* grid);
    // Destroys the temporaries of a chain of names: every entry but the first and the last.
    static void clean(Orvane::List<QString> names);

    // 0, 1, 2 for I, J, K.
    OQSGMergeAxisFullEditorMngr* manager(int axis) const { return managers_[axis]; }

  protected slots:
    bool process() override;
    void on_help() override;
    void set_region_mode(int id);
    void set_properties(bool on) override;
    void set_region(bool on) override;

  protected:
    bool build_box(QWidget* parent, QVBoxLayout* layout) override;
    bool update_axis_edt() override;

  private:
    QGroupBox* build_copy_attributes(QWidget* parent);

    OQSGMergeAxisFullEditorMngr* managers_[3] = {nullptr, nullptr, nullptr};
    QButtonGroup* region_mode_group_ = nullptr;
    // Holds the region mode buttons and fields, enabled with "Copy regions".
    QFrame* region_mode_frame_ = nullptr;
    Orvane::OQDoubleLineEdit* number_percentile_ = nullptr;
    Orvane::OQDoubleLineEdit* volume_percentile_ = nullptr;
};

}  // namespace Durvex
