#include "LayerStatistics.h"

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

#include "Averages.h"
#include "StreamingAverage.h"

namespace Durvex {

namespace {

// The selected cells of one unit in cell order; one per thread, reused.
struct CellBuffer {
    std::vector<double> values, weights;
};

// A layer's running average and the spread of its cells about their weighted mean.
struct LayerPart {
    StreamingAverage stream;
    double sumSquares = 0.0;  // sum of w (v - mean)^2
};

// The input cells, layer by layer, with the selection rule.
template <typename T>
class CellSource {
  public:
    CellSource(const LayerCells<T>& cells, std::size_t layerCount) : cells_(cells) {
        if (cells.layerOfCell.empty()) {
            layerSize_ = layerCount == 0 ? 0 : cells.values.size() / layerCount;
            return;
        }
        // The cells of each layer in cell order, by a counting sort.
        const std::size_t n = cells.values.size();
        auto layerOf = [&](std::size_t c) {
            const int l = cells.layerOfCell[c];
            return l >= 0 && static_cast<std::size_t>(l) < layerCount ? static_cast<std::size_t>(l)
                                                                      : layerCount;
        };
        start_.assign(layerCount + 2, 0);
        for (std::size_t c = 0; c < n; ++c) ++start_[layerOf(c) + 1];
        for (std::size_t l = 0; l <= layerCount; ++l) start_[l + 1] += start_[l];
        order_.resize(n);
        std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
        for (std::size_t c = 0; c < n; ++c) order_[next[layerOf(c)]++] = c;
    }

    bool weighted() const { return !cells_.weights.empty(); }
    // Where the layer's cells start in cell lists laid out like the input: room for each
    // layer's cells, in layer order.
    std::size_t layerBegin(std::size_t layer) const {
        return order_.empty() ? layer * layerSize_ : start_[layer];
    }

    // Writes the selected cells of the layer, in cell order, to values (and weights when
    // weighted), which have room for all its cells, and returns how many there are. Every cell
    // is written where the next selected one goes, so the loop has no branch to mispredict.
    std::size_t gather(std::size_t layer, double* values, double* weights) const {
        std::size_t kept = 0;
        if (order_.empty()) {
            for (std::size_t c = layer * layerSize_; c < (layer + 1) * layerSize_; ++c)
                kept += offer(c, values + kept, weights ? weights + kept : nullptr);
        } else {
            for (std::size_t at = start_[layer]; at < start_[layer + 1]; ++at)
                kept += offer(order_[at], values + kept, weights ? weights + kept : nullptr);
        }
        return kept;
    }

  private:
    // Writes the cell's value (and weight) and tells whether it is selected.
    bool offer(std::size_t c, double* value, double* weight) const {
        const LayerCells<T>& in = cells_;
        const T raw = in.values[c];
        double v = static_cast<double>(raw);
        bool selected = raw != in.noData;
        if (!in.mask.empty()) selected &= in.mask[c] != 0;
        if (!in.active.empty()) selected &= in.active[c] != 0;
        if (weight) {
            const double w = in.weights[c];
            selected &= std::isfinite(w) & (w > 0.0);
            *weight = w;
        }
        if (!in.denominators.empty()) {
            const T d = in.denominators[c];
            selected &= (d != in.denominatorNoData) & !std::isnan(d) & (d != T(0));
            v /= static_cast<double>(d);
        }
        *value = v;
        return selected & !std::isnan(v);
    }

    const LayerCells<T>& cells_;
    std::size_t layerSize_ = 0;
    std::vector<std::size_t> start_, order_;
};

double weightedMean(const StreamingAverage& stream) {
    return stream.weightedSum() / stream.sumWeights();
}

// The count, weights, range and spread of a running average, and its mean when the method
// streams.
CellSetStats summarise(const AveragingMethod& method, const StreamingAverage& stream,
                       double sumSquares) {
    CellSetStats s;
    s.count = stream.count();
    if (s.count == 0) return s;
    s.sumWeights = stream.sumWeights();
    s.min = stream.min();
    s.max = stream.max();
    s.stdDev = std::sqrt(sumSquares / s.sumWeights);
    if (StreamingAverage::streams(method)) {
        s.mean = stream.result();
        s.valid = !std::isnan(s.mean);
    }
    return s;
}

// The statistics of one layer from its running average and its cells; fills the part's spread.
CellSetStats describeLayer(const AveragingMethod& method, LayerPart& part,
                           std::span<const double> values, std::span<const double> weights) {
    if (part.stream.count() == 0) return {};
    const double mean = weightedMean(part.stream);
    double sumSq = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double wi = weights.empty() ? 1.0 : weights[i];
        sumSq += wi * (values[i] - mean) * (values[i] - mean);
    }
    part.sumSquares = sumSq;
    CellSetStats s = summarise(method, part.stream, sumSq);
    if (!StreamingAverage::streams(method)) {
        const Averages::Result r = Averages::compute(method, values, weights);
        s.valid = r.ok();
        s.mean = r.value;
    }
    return s;
}

// The statistics of a unit from those of its layers, in O(layers); the mean of the methods that
// do not stream is left to the caller.
CellSetStats combineLayers(const AveragingMethod& method, const std::vector<LayerPart>& parts,
                           const std::vector<std::size_t>& layers) {
    StreamingAverage merged(method);
    for (std::size_t l : layers) merged.merge(parts[l].stream);
    if (merged.count() == 0) return {};
    const double mean = weightedMean(merged);
    double sumSq = 0.0;
    for (std::size_t l : layers) {
        const StreamingAverage& p = parts[l].stream;
        if (p.count() == 0) continue;
        const double d = weightedMean(p) - mean;
        sumSq += parts[l].sumSquares + p.sumWeights() * d * d;
    }
    return summarise(method, merged, sumSq);
}

}  // namespace

void LayerStatistics::clear() {
    layers_.clear();
    units_.clear();
    layerUnits_.clear();
    deltas_.clear();
    heterogeneity_.clear();
    heterogeneityReady_ = false;
}

std::span<const double> LayerStatistics::keptValues(std::size_t layer) const {
    return {keptValues_.data() + keptBegin_[layer], layers_[layer].count};
}

std::span<const double> LayerStatistics::keptWeights(std::size_t layer) const {
    if (keptWeights_.empty()) return {};
    return {keptWeights_.data() + keptBegin_[layer], layers_[layer].count};
}

const std::vector<double>& LayerStatistics::heterogeneity() const {
    if (heterogeneityReady_) return heterogeneity_;
    heterogeneity_.assign(layers_.size(), CellSetStats::kNaN);
    const bool dykstraParsons = method_.kind() == AveragingMethod::Kind::DykstraParsonCoeff;
    tbb::parallel_for(std::size_t(0), layers_.size(), [&](std::size_t l) {
        if (layers_[l].count == 0) return;
        // The method's own value when it is that coefficient.
        heterogeneity_[l] = dykstraParsons && layers_[l].valid
                                ? layers_[l].mean
                                : Averages::dykstraParsons(keptValues(l), keptWeights(l));
    });
    heterogeneityReady_ = true;
    return heterogeneity_;
}

template <typename T>
bool LayerStatistics::execute(const LayerCells<T>& cells, std::span<const int> layerUnits,
                              const AveragingMethod& method) {
    clear();
    const std::size_t n = cells.values.size(), layerCount = layerUnits.size();
    if ((!cells.layerOfCell.empty() && cells.layerOfCell.size() != n) ||
        (cells.layerOfCell.empty() && (layerCount == 0 ? n != 0 : n % layerCount != 0)) ||
        (!cells.weights.empty() && cells.weights.size() != n) ||
        (!cells.denominators.empty() && cells.denominators.size() != n) ||
        (!cells.mask.empty() && cells.mask.size() != n) ||
        (!cells.active.empty() && cells.active.size() != n))
        return false;
    const CellSource<T> source(cells, layerCount);
    layerUnits_.assign(layerUnits.begin(), layerUnits.end());

    // Each layer in one pass over its cells, on several threads. The cells it selects are kept,
    // in place of the layer's cells, for its spread, the methods that do not stream, its unit and
    // the heterogeneity.
    std::vector<LayerPart> parts(layerCount, LayerPart{StreamingAverage(method)});
    const bool weighted = source.weighted();
    keptValues_.resize(n);
    keptWeights_.resize(weighted ? n : 0);
    keptBegin_.resize(layerCount);
    layers_.resize(layerCount);
    tbb::parallel_for(std::size_t(0), layerCount, [&](std::size_t l) {
        keptBegin_[l] = source.layerBegin(l);
        double* values = keptValues_.data() + keptBegin_[l];
        double* weights = weighted ? keptWeights_.data() + keptBegin_[l] : nullptr;
        const std::size_t kept = source.gather(l, values, weights);
        // A local running average: its sums stay in registers, not stored beside the cells.
        StreamingAverage stream(method);
        for (std::size_t i = 0; i < kept; ++i) stream.add(values[i], weighted ? weights[i] : 1.0);
        parts[l].stream = stream;
        layers_[l] = describeLayer(
            method, parts[l], {values, kept},
            weighted ? std::span<const double>(weights, kept) : std::span<const double>());
    });
    method_ = method;

    int unitCount = 0;
    for (int u : layerUnits_) unitCount = std::max(unitCount, u);
    std::vector<std::vector<std::size_t>> unitLayers(static_cast<std::size_t>(unitCount));
    for (std::size_t l = 0; l < layerCount; ++l)
        if (layerUnits_[l] >= 1)
            unitLayers[static_cast<std::size_t>(layerUnits_[l] - 1)].push_back(l);
    units_.resize(unitLayers.size());
    tbb::enumerable_thread_specific<CellBuffer> buffers;
    tbb::parallel_for(std::size_t(0), units_.size(), [&](std::size_t u) {
        const std::vector<std::size_t>& of = unitLayers[u];
        if (of.size() == 1) {
            units_[u] = layers_[of[0]];
            return;
        }
        units_[u] = combineLayers(method, parts, of);
        if (StreamingAverage::streams(method) || units_[u].count == 0) return;
        // Quantiles and modes need the unit's cells together.
        CellBuffer& b = buffers.local();
        b.values.clear();
        b.weights.clear();
        for (std::size_t l : of) {
            const std::span<const double> v = keptValues(l), w = keptWeights(l);
            b.values.insert(b.values.end(), v.begin(), v.end());
            b.weights.insert(b.weights.end(), w.begin(), w.end());
        }
        const Averages::Result r = Averages::compute(method, b.values, b.weights);
        units_[u].valid = r.ok();
        units_[u].mean = r.value;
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
