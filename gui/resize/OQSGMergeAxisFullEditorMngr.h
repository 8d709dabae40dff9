#pragma once
#include <QObject>

#include "OQSGMergeAxisEditorMngr.h"

class QCheckBox;
class QFrame;

namespace Durvex {

// One axis tab of Create SGrid for Upscaling: a switch that takes the axis into the
// coarsening or leaves it out, and the axis's merge sections in a table with column headers.
// Rows of a switched-off axis stay in place but count for nothing.
class OQSGMergeAxisFullEditorMngr : public QObject, public OQSGMergeAxisEditorMngr {
    Q_OBJECT
  public:
    OQSGMergeAxisFullEditorMngr(const QString& axis_name, OQSGSectionDialog* dialog);
    ~OQSGMergeAxisFullEditorMngr() override;

    bool build_editor_axis(QWidget* parent, QVBoxLayout* layout) override;
    bool is_enabled() const;
    // The row's full groups, then the cells left after them when at least two are.
    std::vector<std::pair<int, int>> merge_groups(const OQSGSectionMergeEditor& row) const override;
    QCheckBox* enable_check() const { return enable_check_; }

  protected slots:
    void paintSections(bool);
    void updateCells(bool);

  private:
    QCheckBox* enable_check_ = nullptr;
    QFrame* sections_frame_ = nullptr;
};

}  // namespace Durvex
