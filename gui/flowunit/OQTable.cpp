/*
 * Keeps cell text in table items that are created on first write, and passes key presses to the
 * owning window.
 */
#include "OQTable.h"

#include "Durvex_gui_init.h"
#include "OQFlowUnitCellDelegate.h"
#include "OQFlowUnitWidget.h"

namespace Durvex {

OQTable::OQTable(OQFlowUnitWidget* widget, QWidget* parent, const char* name)
    : QTableWidget(parent), widget_(widget) {
    if (name) setObjectName(name);
    setItemDelegate(new OQFlowUnitCellDelegate(widget, this));
}

QString OQTable::cellText(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

void OQTable::setCellText(int row, int column, const QString& text) {
    // An existing item is reused, so its flags stay as they were and only the text changes.
    if (QTableWidgetItem* it = item(row, column)) {
        it->setText(text);
        return;
    }
    auto* it = new QTableWidgetItem(text);
    // Qt::ItemIsEditable is left out, so the user can select a cell but not type into it.
    it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setItem(row, column, it);
}

void OQTable::keyPressEvent(QKeyEvent* event) {
    // The window decides what every key does; the table's own navigation is not used.
    if (widget_) widget_->keyPressed(event);
}

}  // namespace Durvex
