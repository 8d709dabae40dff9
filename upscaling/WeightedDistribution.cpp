/*
 * Computes statistics, code shares and histograms of weighted values. The first two work on a list
 * of valid entries sorted by value, which yields the extremes, the quantile input and runs of
 * equal codes; the histogram needs no order and walks the values directly. All apply the same
 * takes_part test, so their totals cover the same weight.
 */
#include "WeightedDistribution.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "Averages.h"

namespace Durvex {

namespace {

using Entry = std::pair<double, double>;  // value, weight

// The weights are read by the index of the values and must be at least as many. NaN has to go
// before the sort, as it would break the ordering.
std::vector<Entry> sorted_entries(std::span<const double> values, std::span<const double> w) {
    std::vector<Entry> entries;
    entries.reserve(values.size());
    for (std::size_t c = 0; c < values.size(); ++c)
        if (WeightedDistribution::takes_part(values[c], w[c]))
            entries.emplace_back(values[c], w[c]);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.first < b.first; });
    return entries;
}

}  // namespace

WeightedDistribution::Summary WeightedDistribution::summarise(std::span<const double> values,
                                                              std::span<const double> weights) {
    Summary s;
    const std::vector<Entry> entries = sorted_entries(values, weights);
    if (entries.empty()) return s;
    s.count = entries.size();
    double sum = 0;
    for (const Entry& e : entries) {
        s.weight += e.second;
        sum += e.second * e.first;
    }
    s.mean = sum / s.weight;
    // Values 1 and 3 with weights 3 and 1 have mean 1.5 and squares 0.75 + 2.25 = 3, so the
    // deviation is sqrt(3 / 4), about 0.866.
    double squares = 0;
    for (const Entry& e : entries) squares += e.second * (e.first - s.mean) * (e.first - s.mean);
    s.std_dev = std::sqrt(squares / s.weight);
    s.min = entries.front().first;
    s.max = entries.back().first;
    // The percentiles as the Median method defines its weighted quantile.
    std::vector<double> v(entries.size()), w(entries.size());
    for (std::size_t e = 0; e < entries.size(); ++e) std::tie(v[e], w[e]) = entries[e];
    s.p10 = Averages::quantile(v, w, 0.1);
    s.p50 = Averages::quantile(v, w, 0.5);
    s.p90 = Averages::quantile(v, w, 0.9);
    return s;
}

std::vector<WeightedDistribution::CodeFraction> WeightedDistribution::code_fractions(
    std::span<const double> values, std::span<const double> weights) {
    const std::vector<Entry> entries = sorted_entries(values, weights);
    std::vector<CodeFraction> codes;
    double total = 0;
    for (const Entry& e : entries) {
        // Equal codes are neighbours after the sort, so comparing with the last one is enough.
        if (codes.empty() || codes.back().code != e.first) codes.push_back({e.first, 0});
        codes.back().fraction += e.second;
        total += e.second;
    }
    for (CodeFraction& c : codes) c.fraction /= total;
    return codes;
}

std::vector<double> WeightedDistribution::histogram(std::span<const double> values,
                                                    std::span<const double> weights, double lo,
                                                    double hi, int bins, bool log) {
    std::vector<double> shares(std::size_t(std::max(bins, 0)), 0.0);
    if (shares.empty()) return shares;
    const double a = log ? std::log10(lo) : lo, b = log ? std::log10(hi) : hi;
    double total = 0;
    for (std::size_t c = 0; c < values.size(); ++c) {
        if (!takes_part(values[c], weights[c])) continue;
        // Added before the range test, so values outside the range lower the shares' sum below 1.
        total += weights[c];
        const double x = log ? (values[c] > 0 ? std::log10(values[c]) : -HUGE_VAL) : values[c];
        if (!(x >= a && x <= b)) continue;
        // Over 0 to 10 in 5 bins, 3 falls in bin 1, and 10 would give 5 and is held at 4.
        const int bin = b > a ? std::min(bins - 1, int((x - a) / (b - a) * bins)) : 0;
        shares[std::size_t(bin)] += weights[c];
    }
    if (total > 0)
        for (double& s : shares) s /= total;
    return shares;
}

}  // namespace Durvex
