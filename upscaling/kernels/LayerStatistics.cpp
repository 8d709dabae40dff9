#include "LayerStatistics.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Averages.h"
#include "StreamingAverage.h"

namespace Durvex {

void LayerStatistics::clear() {
    layers_.clear();
    units_.clear();
    layerUnits_.clear();
    deltas_.clear();
    heterogeneity_.clear();
    heterogeneityReady_ = false;
}

CellSetStats LayerStatistics::describe(const AveragingMethod& method,
                                       std::span<const std::size_t> layers) const {
    // One pass for the count, weights, sums, range and the streamed methods, one for the
    // spread about the mean: the order of the cells and of the sums is that of the layers.
    CellSetStats s;
    StreamingAverage stream(method);
    for (std::size_t l : layers) {
        const std::vector<double>& v = values_[l];
        const std::vector<double>& w = weights_[l];
        if (w.empty())
            for (double x : v) stream.add(x, 1.0);
        else
            for (std::size_t i = 0; i < v.size(); ++i) stream.add(v[i], w[i]);
    }
    s.count = stream.count();
    if (s.count == 0) return s;
    s.sumWeights = stream.sumWeights();
    s.min = stream.min();
    s.max = stream.max();
    const double mean = stream.weightedSum() / s.sumWeights;
    double sumSq = 0.0;
    for (std::size_t l : layers) {
        const std::vector<double>& v = values_[l];
        const std::vector<double>& w = weights_[l];
        for (std::size_t i = 0; i < v.size(); ++i) {
            const double wi = w.empty() ? 1.0 : w[i];
            sumSq += wi * (v[i] - mean) * (v[i] - mean);
        }
    }
    s.stdDev = std::sqrt(sumSq / s.sumWeights);
    if (StreamingAverage::streams(method)) {
        s.mean = stream.result();
        s.valid = !std::isnan(s.mean);
        return s;
    }
    Averages::Result r;
    if (layers.size() == 1) {
        r = Averages::compute(method, values_[layers[0]], weights_[layers[0]]);
    } else {
        std::vector<double> v, w;
        for (std::size_t l : layers) {
            v.insert(v.end(), values_[l].begin(), values_[l].end());
            w.insert(w.end(), weights_[l].begin(), weights_[l].end());
        }
        r = Averages::compute(method, v, w);
    }
    s.valid = r.ok();
    s.mean = r.value;
    return s;
}

void LayerStatistics::execute(std::span<const int> layerUnits, const AveragingMethod& method,
                              bool weighted, bool ratio, const Gatherer& gather) {
    clear();
    const std::size_t layerCount = layerUnits.size();
    layerUnits_.assign(layerUnits.begin(), layerUnits.end());
    int unitCount = 0;
    for (int u : layerUnits_) unitCount = std::max(unitCount, u);

    values_.resize(layerCount);
    weights_.resize(layerCount);
    layers_.resize(layerCount);
    tbb::parallel_for(std::size_t(0), layerCount, [&](std::size_t l) {
        // Filled as locals: neighbouring layers' vectors share cache lines, and writing their
        // ends from several threads would make every append a cache miss.
        std::vector<double> v = std::move(values_[l]), w = std::move(weights_[l]);
        v.clear();
        w.clear();
        LayerSink sink(weighted, ratio, v, w);
        gather(l, sink);
        values_[l] = std::move(v);
        weights_[l] = std::move(w);
        const std::size_t self[1] = {l};
        layers_[l] = describe(method, self);
    });

    // A unit runs over the cells of its layers top down (not a mean of layer means).
    std::vector<std::vector<std::size_t>> unitLayers(static_cast<std::size_t>(unitCount));
    for (std::size_t l = 0; l < layerCount; ++l)
        if (layerUnits_[l] >= 1)
            unitLayers[static_cast<std::size_t>(layerUnits_[l] - 1)].push_back(l);
    units_.resize(unitLayers.size());
    tbb::parallel_for(std::size_t(0), units_.size(), [&](std::size_t u) {
        const std::vector<std::size_t>& of = unitLayers[u];
        units_[u] = of.size() == 1 ? layers_[of[0]] : describe(method, of);
    });

    deltas_.assign(layerCount, CellSetStats::kNaN);
    for (std::size_t l = 0; l < layerCount; ++l) {
        const int u = layerUnits_[l];
        if (u < 1 || !layers_[l].valid || !units_[u - 1].valid) continue;
        const double unitMean = units_[u - 1].mean;
        deltas_[l] = unitMean == 0.0 ? 0.0 : 100.0 * (layers_[l].mean - unitMean) / unitMean;
    }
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

    // The cells of each layer in cell order, by a counting sort.
    const std::size_t layerCount = layerUnits.size();
    auto layerOf = [&](std::size_t c) {
        const int l = cells.layerOfCell[c];
        return l >= 0 && static_cast<std::size_t>(l) < layerCount ? static_cast<std::size_t>(l)
                                                                  : layerCount;
    };
    std::vector<std::size_t> start(layerCount + 2, 0);
    for (std::size_t c = 0; c < n; ++c) ++start[layerOf(c) + 1];
    for (std::size_t l = 0; l <= layerCount; ++l) start[l + 1] += start[l];
    std::vector<std::size_t> order(n), next(start.begin(), start.end() - 1);
    for (std::size_t c = 0; c < n; ++c) order[next[layerOf(c)]++] = c;

    execute(layerUnits, method, !cells.weights.empty(), !cells.denominators.empty(),
            [&](std::size_t l, LayerSink& sink) {
                for (std::size_t at = start[l]; at < start[l + 1]; ++at) {
                    const std::size_t c = order[at];
                    if (!cells.mask.empty() && cells.mask[c] == 0) continue;
                    sink.add(static_cast<double>(cells.values[c]),
                             cells.weights.empty() ? 1.0 : cells.weights[c],
                             cells.denominators.empty()
                                 ? 1.0
                                 : static_cast<double>(cells.denominators[c]));
                }
            });
    return true;
}

const std::vector<double>& LayerStatistics::heterogeneity() const {
    if (!heterogeneityReady_) {
        heterogeneity_.assign(layers_.size(), CellSetStats::kNaN);
        tbb::parallel_for(std::size_t(0), layers_.size(), [&](std::size_t l) {
            if (!values_[l].empty())
                heterogeneity_[l] = Averages::dykstraParsons(values_[l], weights_[l]);
        });
        heterogeneityReady_ = true;
    }
    return heterogeneity_;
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
                v = heterogeneity()[l];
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
