#pragma once
#include "OQSGSectionDialog.h"

class QGroupBox;

namespace Durvex {

class OQSGSubdivideAxisFullEditorMngr;

// Create SGrid for Downscaling: a finer copy of a grid, subdividing cells along any of I, J
// and K with a layering and a width or thickness. One subdivide command per enabled axis,
// chained through temporary grids; the refinement is recorded on the new grid as a
// downgridding activity.
class OQSGDownscaleDialog : public OQSGSectionDialog {
    Q_OBJECT
  public:
    OQSGDownscaleDialog();
    ~OQSGDownscaleDialog() override;

    Orvane::XMShell* build_shell() override;
    void updatePaintedSections() override;
    void updateCells() override;

    bool register_downgridding_activity(Orvane::SGrid* grid);

    // 0, 1, 2 for I, J, K.
    OQSGSubdivideAxisFullEditorMngr* manager(int axis) const { return managers_[axis]; }

  protected slots:
    bool process() override;
    void on_help() override;

  protected:
    bool build_box(QWidget* parent, QVBoxLayout* layout) override;
    bool update_axis_edt() override;

  private:
    QGroupBox* build_copy_attributes(QWidget* parent);

    OQSGSubdivideAxisFullEditorMngr* managers_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace Durvex
