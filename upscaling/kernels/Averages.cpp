/*
 * Reduces a set of cell values, with or without weights, to one number. compute() first passes
 * each cell to a StreamingAverage, which counts the selected cells, notes refused values and
 * yields the simpler methods directly; those that need the values ordered or grouped go over the
 * cells again. Without weights the quantiles come from selection in a scratch copy, with weights
 * from WeightedQuantile.
 */
#include "Averages.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "StreamingAverage.h"
#include "WeightedQuantile.h"

namespace Durvex {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An empty span means unweighted. Otherwise the index is not checked here, so callers compare the
// two sizes first.
double weightOf(std::span<const double> weights, std::size_t i) {
    return weights.empty() ? 1.0 : weights[i];
}

// Takes the rule from StreamingAverage, so that the second pass over the cells keeps the same ones
// that compute() counted.
bool selected(std::span<const double> values, std::span<const double> weights, std::size_t i) {
    return StreamingAverage::selected(values[i], weightOf(weights, i));
}

// Selected (value, weight) pairs, in cell order, for the weighted quantiles.
std::vector<WeightedQuantile::Cell> selectedCells(std::span<const double> values,
                                                  std::span<const double> weights) {
    std::vector<WeightedQuantile::Cell> cells;
    cells.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (selected(values, weights, i)) cells.emplace_back(values[i], weightOf(weights, i));
    }
    return cells;
}

// Selected values, in any order, for the unweighted quantiles.
std::vector<double> selectedValues(std::span<const double> values) {
    std::vector<double> v;
    v.reserve(values.size());
    for (double x : values)
        if (!std::isnan(x)) v.push_back(x);
    return v;
}

// The weighted quantile with every weight 1, from the one or two order statistics it interpolates
// (found by selection, not a full sort): the same positions i + 0.5, the same arithmetic.
// Reorders `v`. Only v[0, end) is searched: all of it, or, after a higher quantile, the values up
// to and with that quantile's order statistic, which selection left above them. `index` receives
// the order statistic used (v.size() beyond the last).
double unweightedQuantile(std::vector<double>& v, double probability, std::size_t end,
                          std::size_t& index) {
    const std::size_t n = v.size();
    index = n;
    if (n == 0) return kNaN;
    const double target = probability * static_cast<double>(n);
    auto pos = [](std::size_t i) { return static_cast<double>(i) + 1.0 / 2.0; };
    // Looks for the first position i + 0.5 at or above target; the two loops correct a guess that
    // rounding put off by one. The test against 0.5 keeps a negative number from being cast to an
    // unsigned type. With four values and probability 0.5, target is 2 and i is 2, between
    // positions 1.5 and 2.5.
    std::size_t i = target <= 0.5 ? 0 : static_cast<std::size_t>(std::ceil(target - 0.5));
    while (i > 0 && target <= pos(i - 1)) --i;
    while (i < n && target > pos(i)) ++i;
    index = i;
    // Beyond the last position the quantile stays at the largest value: with four values,
    // probability 0.9 gives target 3.6, above 3.5.
    if (i >= n) return *std::max_element(v.begin(), v.end());
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i),
                     v.begin() + static_cast<std::ptrdiff_t>(std::max(end, i + 1)));
    const double value = v[i];
    if (i == 0) return value;
    // Selection left nothing larger than v[i] before it, so the largest of those values is order
    // statistic i - 1.
    const double prevValue =
        *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i));
    // For 1, 2, 3, 4 at probability 0.5, t = (2 - 1.5) / 1 = 0.5 between 2 and 3, which gives 2.5.
    const double t = (target - pos(i - 1)) / (pos(i) - pos(i - 1));
    return prevValue + t * (value - prevValue);
}

double mostProbable(std::span<const double> values, std::span<const double> weights) {
    std::vector<std::pair<long, double>> codes;
    codes.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (selected(values, weights, i))
            codes.emplace_back(std::lround(values[i]), weightOf(weights, i));
    }
    // Brings equal codes together in ascending order, so each run can be summed in one pass. Codes
    // 1, 2, 1 with weights 1, 3, 1 total 2 for code 1 and 3 for code 2, so 2 wins.
    std::sort(codes.begin(), codes.end());
    long best = 0;
    double bestWeight = -1.0;
    for (std::size_t i = 0; i < codes.size();) {
        double w = 0.0;
        std::size_t j = i;
        for (; j < codes.size() && codes[j].first == codes[i].first; ++j) w += codes[j].second;
        // Strictly greater: on a tie the earlier (smaller) code stays.
        if (w > bestWeight) {
            bestWeight = w;
            best = codes[i].first;
        }
        i = j;
    }
    return static_cast<double>(best);
}

}  // namespace

Averages::Result Averages::compute(const AveragingMethod& method, std::span<const double> values,
                                   std::span<const double> weights) {
    Result result;
    if (!weights.empty() && weights.size() != values.size()) {
        result.status = Status::InvalidValue;
        return result;
    }
    StreamingAverage stream(method);
    for (std::size_t i = 0; i < values.size(); ++i) stream.offer(values[i], weightOf(weights, i));
    // Tested before invalid(), so a set without selected cells reports the default NoValue and the
    // code below can rely on at least one cell.
    if (stream.count() == 0) return result;
    if (stream.invalid()) {
        result.status = Status::InvalidValue;
        return result;
    }

    using Kind = AveragingMethod::Kind;
    switch (method.kind()) {
        case Kind::Power:
        case Kind::Min:
        case Kind::Max:
        case Kind::Sum:
        case Kind::Number:
            result.value = stream.result();
            break;
        case Kind::Median:
            result.value = quantile(values, weights, 0.5);
            break;
        case Kind::MostProbable:
            result.value = mostProbable(values, weights);
            break;
        case Kind::DykstraParsonCoeff:
            result.value = dykstraParsons(values, weights);
            break;
    }
    // A result that overflowed or is otherwise not finite is reported as invalid, and its value is
    // reset to NaN so that it cannot be taken for an average.
    result.status = std::isfinite(result.value) ? Status::Ok : Status::InvalidValue;
    if (!result.ok()) result.value = kNaN;
    return result;
}

double Averages::quantile(std::span<const double> values, std::span<const double> weights,
                          double probability) {
    // Checked again because this function can be called directly; here a size mismatch gives NaN,
    // the same answer as an empty selection.
    if (!weights.empty() && weights.size() != values.size()) return kNaN;
    if (weights.empty()) {
        std::vector<double> v = selectedValues(values);
        std::size_t index = 0;
        return unweightedQuantile(v, probability, v.size(), index);
    }
    std::vector<WeightedQuantile::Cell> cells = selectedCells(values, weights);
    return WeightedQuantile::of(cells, probability);
}

double Averages::dykstraParsons(std::span<const double> values, std::span<const double> weights) {
    if (!weights.empty() && weights.size() != values.size()) return kNaN;
    if (weights.empty()) {
        std::vector<double> v = selectedValues(values);
        if (v.size() < 2) return 0.0;
        std::size_t median = 0, low = 0;
        const double k50 = unweightedQuantile(v, 0.5, v.size(), median);
        // Keeps the division below away from zero; written as a negation, it also catches a NaN
        // median.
        if (!(k50 > 0.0)) return 0.0;
        // The first call left the lowest median + 1 values in front, and 0.159 lies below 0.5, so
        // only those are searched. With ten values median is 5, and the second call selects index
        // 2 among the first six.
        const double k841 = unweightedQuantile(v, 1.0 - 0.841, median + 1, low);
        return (k50 - k841) / k50;
    }
    std::vector<WeightedQuantile::Cell> cells = selectedCells(values, weights);
    if (cells.size() < 2) return 0.0;
    const double k50 = WeightedQuantile::of(cells, 0.5);
    if (!(k50 > 0.0)) return 0.0;
    const double k841 = WeightedQuantile::of(cells, 1.0 - 0.841);
    return (k50 - k841) / k50;
}

}  // namespace Durvex
