#pragma once
#include <QObject>
#include <utility>
#include <vector>

class QPushButton;
class QSpinBox;
class QTableWidget;

namespace Orvane {
class IntValue;
}

namespace Durvex {

class OQSGMergeAxisEditorMngr;
class OQSGridCellSectionSelectToolAction;

// One row of a merge section table: cells from..to (1-based, inclusive) merged in groups of
// `step` cells, each merged cell keeping the property values of the reference cell. Every
// index can be typed or picked; the row keeps its fields consistent and has the dialog repaint
// and recount after each change.
class OQSGSectionMergeEditor : public QObject {
    Q_OBJECT
  public:
    OQSGSectionMergeEditor(OQSGMergeAxisEditorMngr* manager, bool has_reference);
    ~OQSGSectionMergeEditor() override;

    void build(QTableWidget* table, int row);

    int from_section() const;
    int to_section() const;
    int jump() const;
    int ref_section() const;
    bool has_reference() const { return has_reference_; }
    // The to field's value and its limit.
    int max() const;
    int allowed_max() const;

    // The merge groups as 0-based first and last cells: [p, p + step - 1] from p = from - 1
    // while p + step <= to; cells after the last full group stay as they are.
    std::vector<std::pair<int, int>> groups() const;

    // Limits the row to n cells.
    void update_max(long n);
    // Starts the row right after cell m.
    void set_min(long m);

    OQSGridCellSectionSelectToolAction* pick_from() const { return pick_from_; }
    OQSGridCellSectionSelectToolAction* pick_to() const { return pick_to_; }
    OQSGridCellSectionSelectToolAction* pick_prop() const { return pick_prop_; }
    QPushButton* remove_button() const { return remove_button_; }

  public slots:
    void add_a_section();
    void remove_a_section();
    void setSpinBoxMinMax1(int);
    void setSpinBoxMinMax2(int);
    void paintSections(int);
    void updateCells(int);

  private:
    // Reference range and step limit after the section's bounds changed.
    void fit_reference_and_step();

    QSpinBox* from_box_ = nullptr;
    QSpinBox* to_box_ = nullptr;
    QSpinBox* step_box_ = nullptr;
    QSpinBox* ref_box_ = nullptr;
    QPushButton* remove_button_ = nullptr;
    bool has_reference_;
    OQSGMergeAxisEditorMngr* manager_;
    Orvane::IntValue* from_;
    Orvane::IntValue* to_;
    Orvane::IntValue* step_;
    Orvane::IntValue* ref_;
    OQSGridCellSectionSelectToolAction* pick_from_;
    OQSGridCellSectionSelectToolAction* pick_to_;
    OQSGridCellSectionSelectToolAction* pick_prop_;
};

}  // namespace Durvex
