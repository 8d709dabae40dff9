#include "ChartAxes.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QValueAxis>

#include "Durvex_gui_init.h"

namespace Durvex {

ChartAxes::ChartAxes(const QString& x_title, const QString& y_title)
    : chart(new QChart), x(new QValueAxis), y(new QValueAxis) {
    chart->legend()->setAlignment(Qt::AlignBottom);
    x->setTitleText(x_title);
    y->setTitleText(y_title);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
}

void ChartAxes::add(QAbstractSeries* series) const {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

void ChartAxes::hide_from_legend(QAbstractSeries* series) const {
    for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
}

}  // namespace Durvex
