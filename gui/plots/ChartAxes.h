#pragma once
#include <QString>

class QAbstractSeries;
class QChart;
class QLogValueAxis;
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

    // Ticks on round values (steps of 1, 2 or 5 times a power of ten, at most about `intervals`)
    // over the data's range [lo, hi], labelled with the decimals the step needs. `pad`, a
    // fraction of the range, keeps the markers on the end ticks inside the frame.
    static void set_round_ticks(QValueAxis* axis, double lo, double hi, int intervals = 6,
                                double pad = 0.03);
    // Labels at the decades over [lo, hi] (both > 0), rounded out to the nearest 1, 2 or 5 times
    // a power of ten.
    static void set_round_ticks(QLogValueAxis* axis, double lo, double hi);
};

}  // namespace Durvex
