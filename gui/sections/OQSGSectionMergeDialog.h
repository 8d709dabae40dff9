#pragma once
#include "OQSGSectionDialog.h"

class QButtonGroup;
class QComboBox;
class QFrame;

namespace Orvane {
class OQDoubleLineEdit;
}

namespace Durvex {

class OQSGMergeAxisEditorMngr;

// Merge SGrid Sections: creates a coarser copy of a grid by merging groups of cells along one
// axis, optionally carrying properties and regions over.
class OQSGSectionMergeDialog : public OQSGSectionDialog {
    Q_OBJECT
  public:
    OQSGSectionMergeDialog();
    ~OQSGSectionMergeDialog() override;

    Orvane::XMShell* build_shell() override;
    void updatePaintedSections() override;
    void updateCells() override {}

    OQSGMergeAxisEditorMngr* manager() const { return manager_; }
    void update_pick_axis();

  protected slots:
    bool process() override;
    void on_help() override;
    void on_axis_change(const QString&);
    void set_region(bool on) override;
    void set_region_mode(int id);

  protected:
    bool build_box(QWidget* parent, QVBoxLayout* layout) override;
    bool update_axis_edt() override;

  private:
    OQSGMergeAxisEditorMngr* manager_ = nullptr;
    QComboBox* axis_box_ = nullptr;
    QButtonGroup* region_mode_group_ = nullptr;
    // Holds the region mode buttons and fields, enabled with "Copy regions".
    QFrame* region_mode_frame_ = nullptr;
    Orvane::OQDoubleLineEdit* number_percentile_ = nullptr;
    Orvane::OQDoubleLineEdit* volume_percentile_ = nullptr;
};

}  // namespace Durvex
