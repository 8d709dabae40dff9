/*
 * Sets up, fills and colours small read-only tables from a ChartTable. make prepares an empty
 * widget once, fill can replace its contents again and again, and colour turns a relative
 * difference into the colour of its grade.
 */
#include "QcTableView.h"

#include <QHeaderView>
#include <QTableWidget>

#include "Durvex_gui_init.h"
#include "SimulationQcReport.h"

namespace Durvex {

const QColor QcTableView::good(200, 235, 200), QcTableView::fair(255, 224, 178),
    QcTableView::poor(255, 190, 190);

QTableWidget* QcTableView::make(QWidget* parent, const char* name) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->setVisible(false);
    // fill multiplies this default row height by the row count to get the table's least height, so
    // rows must keep it.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    return table;
}

void QcTableView::fill(QTableWidget* table, const ChartTable& t) {
    table->clear();
    // The counts are set before the labels, because header labels reach only columns that already
    // exist.
    table->setColumnCount(int(t.header.size()));
    table->setRowCount(int(t.rows.size()));
    table->setHorizontalHeaderLabels(t.header);
    for (int r = 0; r < int(t.rows.size()); ++r)
        for (int c = 0; c < int(t.rows[r].size()); ++c) {
            auto* item = new QTableWidgetItem(t.rows[r][c]);
            // The first column names the row and stays left-aligned.
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    // Columns as wide as their texts, so that each difference stays beside its figures.
    table->resizeColumnsToContents();
    // Every row in sight: the tables are short.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() +
                            table->verticalHeader()->defaultSectionSize() * table->rowCount() +
                            2 * table->frameWidth() + 2);
}

QColor QcTableView::colour(double relative) {
    switch (SimulationQcReport::grade(relative)) {
        case SimulationQcReport::Grade::Good:
            return good;
        case SimulationQcReport::Grade::Fair:
            return fair;
        case SimulationQcReport::Grade::Poor:
            return poor;
        case SimulationQcReport::Grade::None:
            break;
    }
    // A default QColor is invalid, so a caller can tell "no grade" with isValid.
    return {};
}

}  // namespace Durvex
