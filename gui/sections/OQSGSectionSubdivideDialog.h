#pragma once
#include "OQSGSectionDialog.h"

class QComboBox;

namespace Durvex {

class OQSGSubdivideAxisEditorMngr;

// Subdivide SGrid Sections: creates a finer copy of a grid by replacing every cell of the
// listed sections along one axis by several cells, with a layering and a thickness.
class OQSGSectionSubdivideDialog : public OQSGSectionDialog {
    Q_OBJECT
  public:
    OQSGSectionSubdivideDialog();
    ~OQSGSectionSubdivideDialog() override;

    Orvane::XMShell* build_shell() override;
    void updatePaintedSections() override;
    void updateCells() override {}

    OQSGSubdivideAxisEditorMngr* manager() const { return manager_; }
    void update_pick_axis();

  protected slots:
    bool process() override;
    void on_help() override;
    void on_axis_change(const QString&);

  protected:
    bool build_box(QWidget* parent, QVBoxLayout* layout) override;
    bool update_axis_edt() override;

  private:
    OQSGSubdivideAxisEditorMngr* manager_ = nullptr;
    QComboBox* axis_box_ = nullptr;
    QCheckBox* isochore_check_ = nullptr;
};

}  // namespace Durvex
