#pragma once
#include <vector>

namespace Orvane {

// Round tick values over a data range, for chart axes and colour legends. A linear axis steps
// by 1, 2 or 5 times a power of ten and its range is widened to the ticks around the data; a
// log axis is labelled at the decades and its range is the data rounded out to the nearest
// 1, 2 or 5 times a power of ten, so it never reaches far below the smallest value.
struct AxisTicks {
    double low = 0, high = 1;
    double step = 0;   // linear: the spacing of the ticks; log: 0
    int decimals = 0;  // linear: the decimals a label needs to show the step
    std::vector<double> values;

    // At most `intervals` steps (at least 1) over [lo, hi]; a single value gets a range around
    // it.
    static AxisTicks linear(double lo, double hi, int intervals);
    // The decades within the rounded range of [lo, hi]; both must be positive.
    static AxisTicks decades(double lo, double hi);
    // The largest 1, 2 or 5 times a power of ten at or below v (> 0), or the smallest at or
    // above it.
    static double round_down(double v);
    static double round_up(double v);
};

}  // namespace Orvane
