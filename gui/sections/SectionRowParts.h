#pragma once
#include <QString>

class QSpinBox;
class QTableWidget;
class QWidget;

namespace Durvex {

class OQSGridCellSectionSelectToolAction;

// The index field of a section row: the spin box and, beside it, a button that puts the 3D
// views into the pick mode of `action`.
QWidget* make_pick_field(QSpinBox* box, OQSGridCellSectionSelectToolAction* action);

// Puts `widget` into a cell of a section table with its tool tip and fits the column.
void place_cell(QTableWidget* table, int row, int column, QWidget* widget, const QString& tip);

}  // namespace Durvex
