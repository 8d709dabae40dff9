/*
 * Builds the switch and the framed table into the caller's page, parenting each widget to the page
 * or the frame, so Qt deletes them with the page and the struct's pointers are valid only that
 * long.
 */
#include "AxisTablePanel.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Durvex_gui_init.h"

namespace Durvex {

AxisTablePanel::AxisTablePanel(QWidget* page, QVBoxLayout* page_layout, const QString& switch_text,
                               const QString& switch_tip, const QString& caption,
                               const QStringList& headers) {
    auto* layout = new QVBoxLayout();
    layout->setSpacing(4);
    page_layout->addLayout(layout);

    enable_check = new QCheckBox(switch_text, page);
    enable_check->setToolTip(switch_tip);
    layout->addWidget(enable_check);

    frame = new QFrame(page);
    layout->addWidget(frame);
    frame_layout = new QVBoxLayout(frame);
    frame_layout->setContentsMargins(4, 4, 4, 4);
    frame_layout->addWidget(new QLabel(caption, frame));

    table = new QTableWidget(0, int(headers.size()), frame);
    table->setObjectName("scrollview");
    table->setShowGrid(false);
    table->horizontalHeader()->setSectionsMovable(false);
    table->verticalHeader()->setSectionsMovable(false);
    table->setHorizontalHeaderLabels(headers);
    // Runs after the labels are set and before any row exists, so the widths come from the headers
    // alone.
    for (int c = 0; c < table->columnCount(); ++c) table->resizeColumnToContents(c);
    // Five default row heights, header included: at 30 pixels a row the minimum is 150.
    table->setMinimumHeight(5 * table->verticalHeader()->defaultSectionSize());
    frame_layout->addWidget(table);
}

}  // namespace Durvex
