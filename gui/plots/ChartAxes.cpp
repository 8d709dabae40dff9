/*
 * Sets up a chart with its two axes and gives axes tick marks on round values. The constructor
 * puts both axes into the chart, which lets add() attach a series to them afterwards. The tick
 * helpers are static and work on whichever axis they are given.
 */
#include "ChartAxes.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLogValueAxis>
#include <QValueAxis>

#include "AxisTicks.h"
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
    // The series must be in the chart before it can be attached to the chart's axes.
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

void ChartAxes::hide_from_legend(QAbstractSeries* series) const {
    // Legend markers exist only for series already in the chart, so this comes after add().
    for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
}

void ChartAxes::set_round_ticks(QValueAxis* axis, double lo, double hi, int intervals, double pad) {
    const Orvane::AxisTicks t = Orvane::AxisTicks::linear(lo, hi, intervals);
    // Ticks from 0 to 10 with a pad of 0.03 show the range -0.3 to 10.3, while the ticks stay
    // anchored at 0.
    const double margin = pad * (t.high - t.low);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(t.low);
    axis->setTickInterval(t.step);
    axis->setMinorTickCount(0);
    axis->setLabelFormat(QString("%.%1f").arg(t.decimals));
    axis->setRange(t.low - margin, t.high + margin);
}

void ChartAxes::set_round_ticks(QLogValueAxis* axis, double lo, double hi) {
    const Orvane::AxisTicks t = Orvane::AxisTicks::decades(lo, hi);
    axis->setBase(10);
    axis->setLabelFormat("%g");
    axis->setMinorTickCount(-1);
    axis->setRange(t.low, t.high);
}

}  // namespace Durvex
