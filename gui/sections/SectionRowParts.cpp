#include "SectionRowWidgets.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include "Durvex_gui_init.h"
#include "OQActionAdapter.h"
#include "OQPixmapLib.h"
#include "OQSGridCellSectionSelectToolAction.h"
#include "SGridCellSectionSelectToolSetupAction.h"
#include "SelectTool.h"

namespace Durvex {

QWidget* make_pick_field(QSpinBox* box, OQSGridCellSectionSelectToolAction* action) {
    auto* field = new QWidget();
    auto* layout = new QHBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    box->setParent(field);
    layout->addWidget(box);
    auto* button = new QToolButton(field);
    button->setIcon(Orvane::OQPixmapLib::load("ptr_right"));
    button->setToolTip(
        QCoreApplication::translate("Durvex::SectionRow", "Select cell section by picking in the Camera"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(button);
    // The adapter, a child of the button, owns the tool and its setup action.
    auto* tool = new Orvane::SelectTool(action, 0, false, true, nullptr);
    new Orvane::OQActionAdapter(button, new SGridCellSectionSelectToolSetupAction(tool), tool);
    return field;
}

void place_cell(QTableWidget* table, int row, int column, QWidget* widget, const QString& tip) {
    widget->setToolTip(tip);
    table->setCellWidget(row, column, widget);
    table->resizeColumnToContents(column);
}

}  // namespace Durvex
