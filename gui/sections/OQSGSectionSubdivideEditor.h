#pragma once
#include <QObject>
#include <QString>

#include "LayerInfo.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace Orvane {
class IntValue;
}

namespace Durvex {

class OQSGSubdivideAxisEditorMngr;
class OQSGridCellSectionSelectToolAction;

// One row of a subdivide section table: every cell from..to (1-based, inclusive) is replaced
// by `amount` cells with a layering and a thickness. Along K the row proposes the layering
// and thickness of the stratigraphic unit holding its first cell.
class OQSGSectionSubdivideEditor : public QObject {
    Q_OBJECT
  public:
    explicit OQSGSectionSubdivideEditor(OQSGSubdivideAxisEditorMngr* manager);
    ~OQSGSectionSubdivideEditor() override;

    void build(QTableWidget* table, int row);

    int from_section() const;
    int to_section() const;
    // The amount of new cells per cell, minus 1.
    int amount_section() const;
    // "parallel_to_top", "proportional" or "parallel_to_base", from the stratigraphy shown.
    QString strati_type() const;
    Orvane::LayerInfo::LayeringStyle strati_type_info() const;
    QString thickness() const;
    float thickness_value() const;
    // The to field's value and its limit.
    int max() const;
    int allowed_max() const;

    OQSGridCellSectionSelectToolAction* pick_from() const { return pick_from_; }
    OQSGridCellSectionSelectToolAction* pick_to() const { return pick_to_; }
    QPushButton* remove_button() const { return remove_button_; }

    // Limits the row to n cells.
    void update_max(long n);
    // Starts the row right after cell m.
    void set_min(long m);
    // Refills the stratigraphy choices for the axis and, along K, proposes the unit's.
    void update_strati_cb();

  public slots:
    void add_a_section();
    void remove_a_section();
    void on_strati_change(const QString&);
    void paintSections(int);
    void updateCells(int);
    void setSpinBoxMinMax1(int);
    void setSpinBoxMinMax2(int);

  private:
    // Along K on a grid with stratigraphic units: the unit holding the first cell.
    const Orvane::LayerInfo* first_cell_unit() const;
    void propose_thickness(const Orvane::LayerInfo& unit);

    QSpinBox* from_box_ = nullptr;
    QSpinBox* to_box_ = nullptr;
    QSpinBox* amount_box_ = nullptr;
    QComboBox* strati_box_ = nullptr;
    QLineEdit* thickness_edit_ = nullptr;
    QPushButton* remove_button_ = nullptr;
    OQSGSubdivideAxisEditorMngr* manager_;
    Orvane::IntValue* from_;
    Orvane::IntValue* to_;
    OQSGridCellSectionSelectToolAction* pick_from_;
    OQSGridCellSectionSelectToolAction* pick_to_;
};

}  // namespace Durvex
