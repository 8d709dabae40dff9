#pragma once
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace Durvex {

// The distribution of a set of cell values, each weighted by its cell's volume. Entries with a
// non-finite value or a weight that is not finite and > 0 take no part.
// Percentiles are the weighted quantiles of the Median method (Averages::quantile: midpoint
// plotting positions, linear between them).
class WeightedDistribution {
  public:
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    struct Summary {
        std::size_t count = 0;  // entries taking part
        double weight = 0;      // their total weight
        // NaN without any entry.
        double mean = nan, std_dev = nan, p10 = nan, p50 = nan, p90 = nan, min = nan, max = nan;
    };
    struct CodeFraction {
        double code = 0;
        double fraction = 0;  // of the total weight
    };

    // The standard deviation is the weighted population one: sqrt(sum w (x - mean)^2 / sum w).
    static Summary summarise(std::span<const double> values, std::span<const double> weights);
    // Each distinct value's share of the total weight, ascending by value: for indicator codes.
    static std::vector<CodeFraction> code_fractions(std::span<const double> values,
                                                    std::span<const double> weights);
    // The shares of the total weight falling in `bins` equal bins over [lo, hi] (over
    // [log10 lo, log10 hi] of log10 x when `log`); the last bin holds hi, values outside the
    // range fall in no bin. All zero without any entry.
    static std::vector<double> histogram(std::span<const double> values,
                                         std::span<const double> weights, double lo, double hi,
                                         int bins, bool log);

    static bool takes_part(double value, double weight) {
        return std::isfinite(value) && std::isfinite(weight) && weight > 0;
    }
};

}  // namespace Durvex
