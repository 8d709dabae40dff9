#include "AxisTicks.h"

#include <algorithm>
#include <cmath>

namespace Orvane {

namespace {

constexpr double kMantissas[] = {1, 2, 5, 10};

// Tolerance for a value that is a tick up to rounding, relative to the value (kSlack) or, for
// values read from single precision, in steps (kStepSlack).
constexpr double kSlack = 1e-9;
constexpr double kStepSlack = 1e-4;

}  // namespace

double AxisTicks::round_down(double v) {
    const double decade = std::pow(10.0, std::floor(std::log10(v)));
    double best = decade;
    for (double m : kMantissas)
        if (m * decade <= v * (1 + kSlack)) best = m * decade;
    return best;
}

double AxisTicks::round_up(double v) {
    const double decade = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : kMantissas)
        if (m * decade >= v * (1 - kSlack)) return m * decade;
    return 10 * decade;
}

AxisTicks AxisTicks::linear(double lo, double hi, int intervals) {
    AxisTicks t;
    if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
    if (lo > hi) std::swap(lo, hi);
    const double scale = std::max(std::fabs(lo), std::fabs(hi));
    if (hi - lo <= 1e-9 * scale) {
        // A constant: a range around it that keeps the sign of a value that is never negative.
        const double margin = scale > 0 ? 0.1 * scale : 1.0;
        lo = lo >= 0 ? std::max(0.0, lo - margin) : lo - margin;
        hi += margin;
    }
    t.step = round_up((hi - lo) / std::max(1, intervals));
    const double first = std::floor(lo / t.step + kStepSlack);
    const double last = std::ceil(hi / t.step - kStepSlack);
    // Multiples of the step, so that a tick reads 0.3 and not 0.30000000000000004.
    for (double n = first; n <= last; ++n) t.values.push_back(n * t.step);
    t.low = first * t.step;
    t.high = last * t.step;
    t.decimals = std::max(0, int(-std::floor(std::log10(t.step) + kSlack)));
    return t;
}

AxisTicks AxisTicks::decades(double lo, double hi) {
    AxisTicks t;
    if (lo > hi) std::swap(lo, hi);
    t.low = round_down(lo);
    t.high = round_up(hi);
    if (t.high <= t.low) t.high = round_up(t.low * 1.5);
    for (double e = std::ceil(std::log10(t.low) - kSlack); e <= std::log10(t.high) + kSlack; ++e)
        t.values.push_back(std::pow(10.0, e));
    return t;
}

}  // namespace Orvane
