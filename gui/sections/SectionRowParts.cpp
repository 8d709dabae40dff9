/*
 * Builds the pieces of a section table's row: its referenced value and pick action, the index
 * field with its pick button, the small text button, and the step that puts a widget into its
 * cell. The action from new_row_pick goes to make_pick_field, whose tool drives it, and ends in
 * release_row_pick.
 */
#include "SectionRowParts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include "Durvex_gui_init.h"
#include "OQActionAdapter.h"
#include "OQPixmapLib.h"
#include "OQSGridCellSectionSelectToolAction.h"
#include "SGridCellSectionSelectToolSetupAction.h"
#include "SelectTool.h"
#include "Value.h"

namespace Durvex {

// The reference taken here is the caller's, who has to drop it with unref.
Orvane::IntValue* new_row_value(int value) {
    auto* v = new Orvane::IntValue(value);
    v->ref();
    return v;
}

OQSGridCellSectionSelectToolAction* new_row_pick(Orvane::IntValue* target, int axis) {
    auto* action = new OQSGridCellSectionSelectToolAction(target, axis, true);
    action->ref();
    return action;
}

void release_row_pick(OQSGridCellSectionSelectToolAction* action) {
    // The row goes now; its pick buttons (and their tools) only once the table lets them go.
    action->end_pick_mode_if_current();
    // Dropped last, because the action may not outlive this call and ending the pick mode still
    // needs it.
    action->unref();
}

QWidget* make_pick_field(QSpinBox* box, OQSGridCellSectionSelectToolAction* action) {
    auto* field = new QWidget();
    auto* layout = new QHBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    box->setParent(field);
    layout->addWidget(box);
    auto* button = new QToolButton(field);
    button->setIcon(Orvane::OQPixmapLib::load("ptr_right"));
    button->setToolTip(QCoreApplication::translate("Durvex::SectionRow",
                                                   "Select cell section by picking in the Camera"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(button);
    // The adapter, a child of the button, owns the tool and its setup action.
    auto* tool = new Orvane::SelectTool(action, 0, false, true, nullptr);
    new Orvane::OQActionAdapter(button, new SGridCellSectionSelectToolSetupAction(tool), tool);
    return field;
}

QPushButton* make_row_button(const QString& text) {
    auto* button = new QPushButton(text);
    // The text's advance plus 16 pixels for the margins, so a text 12 wide gives a button 28 wide.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(text) + 16);
    return button;
}

void place_cell(QTableWidget* table, int row, int column, QWidget* widget, const QString& tip) {
    widget->setToolTip(tip);
    table->setCellWidget(row, column, widget);
    // Comes after setCellWidget so that the new widget counts in the column's width.
    table->resizeColumnToContents(column);
}

}  // namespace Durvex
