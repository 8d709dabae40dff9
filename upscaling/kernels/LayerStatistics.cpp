#include "LayerStatistics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

#include "Averages.h"
#include "ParallelFor.h"

namespace Durvex {

namespace {

template <typename T>
bool selectedValue(const LayerCells<T>& cells, std::size_t c, std::size_t layerCount, double& v) {
    const int layer = cells.layerOfCell[c];
    if (layer < 0 || static_cast<std::size_t>(layer) >= layerCount) return false;
    if (!cells.mask.empty() && cells.mask[c] == 0) return false;
    if (!cells.weights.empty() && !(std::isfinite(cells.weights[c]) && cells.weights[c] > 0.0))
        return false;
    v = static_cast<double>(cells.values[c]);
    if (!cells.denominators.empty()) {
        const double d = static_cast<double>(cells.denominators[c]);
        if (std::isnan(d) || d == 0.0) return false;
        v /= d;
    }
    return !std::isnan(v);
}

}  // namespace

void LayerStatistics::clear() {
    layers_.clear();
    units_.clear();
    layerUnits_.clear();
    deltas_.clear();
    heterogeneity_.clear();
}

CellSetStats LayerStatistics::describe(const AveragingMethod& method,
                                       std::span<const double> values,
                                       std::span<const double> weights) {
    CellSetStats s;
    s.count = values.size();
    if (values.empty()) return s;
    double sumW = 0.0, sumWV = 0.0;
    s.min = s.max = values[0];
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double w = weights.empty() ? 1.0 : weights[i];
        sumW += w;
        sumWV += w * values[i];
        s.min = std::min(s.min, values[i]);
        s.max = std::max(s.max, values[i]);
    }
    const double mean = sumWV / sumW;
    double sumSq = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double w = weights.empty() ? 1.0 : weights[i];
        sumSq += w * (values[i] - mean) * (values[i] - mean);
    }
    s.sumWeights = sumW;
    s.stdDev = std::sqrt(sumSq / sumW);
    const Averages::Result r = Averages::compute(method, values, weights);
    s.valid = r.ok();
    s.mean = r.value;
    return s;
}

template <typename T>
bool LayerStatistics::execute(const LayerCells<T>& cells, std::span<const int> layerUnits,
                              const AveragingMethod& method) {
    clear();
    const std::size_t n = cells.values.size();
    if (cells.layerOfCell.size() != n || (!cells.weights.empty() && cells.weights.size() != n) ||
        (!cells.denominators.empty() && cells.denominators.size() != n) ||
        (!cells.mask.empty() && cells.mask.size() != n))
        return false;

    const std::size_t layerCount = layerUnits.size();
    layerUnits_.assign(layerUnits.begin(), layerUnits.end());
    int unitCount = 0;
    for (int u : layerUnits_) unitCount = std::max(unitCount, u);

    // Cells are gathered with the layers ordered by unit, so that every layer and every unit is
    // one contiguous run of the buffers.
    auto unitKey = [&](std::size_t l) { return layerUnits_[l] >= 1 ? layerUnits_[l] : INT_MAX; };
    std::vector<std::size_t> order(layerCount);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return unitKey(a) < unitKey(b); });

    std::vector<std::size_t> counts(layerCount, 0);
    double v = 0.0;
    for (std::size_t c = 0; c < n; ++c) {
        if (selectedValue(cells, c, layerCount, v)) ++counts[cells.layerOfCell[c]];
    }
    std::vector<std::size_t> begin(layerCount, 0);
    std::size_t total = 0;
    for (std::size_t l : order) {
        begin[l] = total;
        total += counts[l];
    }
    std::vector<double> values(total);
    std::vector<double> weights(cells.weights.empty() ? 0 : total);
    std::vector<std::size_t> next = begin;
    for (std::size_t c = 0; c < n; ++c) {
        if (!selectedValue(cells, c, layerCount, v)) continue;
        const std::size_t at = next[cells.layerOfCell[c]]++;
        values[at] = v;
        if (!weights.empty()) weights[at] = cells.weights[c];
    }
    auto valuesOf = [&](std::size_t from, std::size_t size) {
        return std::span<const double>(values).subspan(from, size);
    };
    auto weightsOf = [&](std::size_t from, std::size_t size) {
        return weights.empty() ? std::span<const double>()
                               : std::span<const double>(weights).subspan(from, size);
    };

    // Layers and units are independent jobs, the largest (units, holding several layers) first.
    layers_.resize(layerCount);
    heterogeneity_.assign(layerCount, CellSetStats::kNaN);
    units_.resize(static_cast<std::size_t>(unitCount));
    std::vector<std::pair<std::size_t, std::size_t>> unitRange(units_.size(), {total, 0});
    for (std::size_t l = 0; l < layerCount; ++l) {
        const int u = layerUnits_[l];
        if (u < 1) continue;
        auto& [from, to] = unitRange[static_cast<std::size_t>(u - 1)];
        from = std::min(from, begin[l]);
        to = std::max(to, begin[l] + counts[l]);
    }
    ParallelFor::each(units_.size() + layerCount, [&](std::size_t job) {
        if (job < units_.size()) {
            const auto [from, to] = unitRange[job];
            if (from < to)
                units_[job] = describe(method, valuesOf(from, to - from), weightsOf(from, to - from));
            return;
        }
        const std::size_t l = job - units_.size();
        layers_[l] =
            describe(method, valuesOf(begin[l], counts[l]), weightsOf(begin[l], counts[l]));
        if (counts[l] > 0)
            heterogeneity_[l] = Averages::dykstraParsons(valuesOf(begin[l], counts[l]),
                                                         weightsOf(begin[l], counts[l]));
    });

    deltas_.assign(layerCount, CellSetStats::kNaN);
    for (std::size_t l = 0; l < layerCount; ++l) {
        const int u = layerUnits_[l];
        if (u < 1 || !layers_[l].valid || !units_[u - 1].valid) continue;
        const double unitMean = units_[u - 1].mean;
        deltas_[l] = unitMean == 0.0 ? 0.0 : 100.0 * (layers_[l].mean - unitMean) / unitMean;
    }
    return true;
}

bool LayerStatistics::minMax(int column, double& min, double& max) const {
    min = max = 0.0;
    if (column < 0 || column > 3) return false;
    bool found = false;
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        double v = CellSetStats::kNaN;
        const int u = layerUnits_[l];
        switch (column) {
            case 0:
                v = layers_[l].mean;
                break;
            case 1:
                v = u >= 1 ? units_[u - 1].mean : CellSetStats::kNaN;
                break;
            case 2:
                v = deltas_[l];
                break;
            case 3:
                v = heterogeneity_[l];
                break;
        }
        if (std::isnan(v)) continue;
        min = found ? std::min(min, v) : v;
        max = found ? std::max(max, v) : v;
        found = true;
    }
    return found;
}

template bool LayerStatistics::execute<float>(const LayerCells<float>&, std::span<const int>,
                                              const AveragingMethod&);
template bool LayerStatistics::execute<double>(const LayerCells<double>&, std::span<const int>,
                                               const AveragingMethod&);

}  // namespace Durvex
