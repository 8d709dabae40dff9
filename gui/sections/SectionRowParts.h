#pragma once
#include <QString>

class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace Orvane {
class IntValue;
}

namespace Durvex {

class OQSGridCellSectionSelectToolAction;

// A row's value, referenced by the row.
Orvane::IntValue* new_row_value(int value);
// A pick action writing into `target` along `axis`, ending the pick mode after one pick,
// referenced by the row; released with release_row_pick, which also ends its pick mode.
OQSGridCellSectionSelectToolAction* new_row_pick(Orvane::IntValue* target, int axis);
void release_row_pick(OQSGridCellSectionSelectToolAction* action);

// The index field of a section row: the spin box and, beside it, a button that puts the 3D
// views into the pick mode of `action`.
QWidget* make_pick_field(QSpinBox* box, OQSGridCellSectionSelectToolAction* action);

// A row's " N " or " D " button, no wider than its text.
QPushButton* make_row_button(const QString& text);

// Puts `widget` into a cell of a section table with its tool tip and fits the column.
void place_cell(QTableWidget* table, int row, int column, QWidget* widget, const QString& tip);

}  // namespace Durvex
