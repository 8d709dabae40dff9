#pragma once
#include <QString>

class QAbstractSeries;
class QChart;
class QValueAxis;

namespace Durvex {

// A new chart with a value axis at the bottom and one on the left, legend below; each series
// added goes onto both axes.
struct ChartAxes {
    QChart* chart;
    QValueAxis* x;
    QValueAxis* y;

    ChartAxes(const QString& x_title, const QString& y_title);
    void add(QAbstractSeries* series) const;
    // Keeps a series that only repeats another one (its points, a band) out of the legend.
    void hide_from_legend(QAbstractSeries* series) const;
};

}  // namespace Durvex
