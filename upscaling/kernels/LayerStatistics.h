#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "AveragingMethod.h"
#include "CellSetStats.h"

namespace Durvex {

// Per-layer and per-flow-unit statistics of one property (or ratio of two properties).
//
// Cells of the input: value[c] belongs to K-layer layerOfCell[c] (0-based, top first). A cell is
// selected when its layer is in range, its mask entry (if a mask is given) is non-zero (region,
// active cells), its value is not NaN (no data; the caller maps its no-data value to NaN), and,
// with weights, its weight is a finite number > 0. For a ratio (denominators given) the value is
// value / denominator, and a cell whose denominator is zero or NaN is skipped.
//
// Results of execute():
// - layerStats()[l]: the method over the selected cells of layer l.
// - unitStats()[u - 1]: the method over all selected cells of the layers of flow unit u (not a
//   mean of layer means); layers without a selected cell add nothing, so an empty layer never
//   changes its unit's mean. Layers whose unit number is < 1 belong to no unit.
// - deltas()[l]: % Difference 100 * (layer mean - unit mean) / unit mean; 0 when the unit mean is
//   0; NaN when the layer or its unit has no valid mean (shown empty, not as 0).
// - heterogeneity()[l]: the Dykstra-Parsons coefficient of the layer's cells (Averages), weighted
//   when weights are given; NaN for a layer without selected cells. Its quantiles cost more than
//   the rest together, so it is worked out on its first request, from the cells kept by execute.
// - minMax(column): range over the layers of column 0 Layer Mean, 1 Flow Unit Mean (of each
//   layer's unit), 2 % Difference, 3 Heterogeneity, ignoring NaN entries.
template <typename T>
struct LayerCells {
    std::span<const T> values;
    std::span<const int> layerOfCell;
    std::span<const double> weights = {};      // empty: unweighted
    std::span<const T> denominators = {};      // empty: plain property
    std::span<const unsigned char> mask = {};  // empty: every cell
};

// Receives the cells of one layer in cell order and keeps the selected ones (rules above).
class LayerSink {
  public:
    LayerSink(bool weighted, bool ratio, std::vector<double>& values, std::vector<double>& weights)
        : weighted_(weighted), ratio_(ratio), values_(values), weights_(weights) {}

    // The weight is ignored when unweighted, the denominator for a plain property.
    void add(double value, double weight, double denominator) {
        if (weighted_ && !(std::isfinite(weight) && weight > 0.0)) return;
        if (ratio_) {
            if (std::isnan(denominator) || denominator == 0.0) return;
            value /= denominator;
        }
        if (std::isnan(value)) return;
        values_.push_back(value);
        if (weighted_) weights_.push_back(weight);
    }

  private:
    bool weighted_, ratio_;
    std::vector<double>& values_;
    std::vector<double>& weights_;
};

class LayerStatistics {
  public:
    // Hands the cells of one layer to the sink; called for several layers at once.
    using Gatherer = std::function<void(std::size_t layer, LayerSink& sink)>;

    // layerUnits holds, per layer, its 1-based flow-unit number. Returns false (and clears the
    // results) when the array sizes do not match.
    template <typename T>
    bool execute(const LayerCells<T>& cells, std::span<const int> layerUnits,
                 const AveragingMethod& method);
    // The same with the cells of each layer handed over by `gather`, for callers that hold them
    // layer by layer.
    void execute(std::span<const int> layerUnits, const AveragingMethod& method, bool weighted,
                 bool ratio, const Gatherer& gather);

    const std::vector<CellSetStats>& layerStats() const { return layers_; }
    const std::vector<CellSetStats>& unitStats() const { return units_; }
    const std::vector<double>& deltas() const { return deltas_; }
    // Worked out on the first call after execute; not to be called from two threads at once.
    const std::vector<double>& heterogeneity() const;

    // False (min = max = 0) for a column outside 0..3 or one without any value.
    bool minMax(int column, double& min, double& max) const;

    // Drops the results; the cell buffers keep their memory for the next execute.
    void clear();

  private:
    // The statistics over the kept cells of the given layers, in that order.
    CellSetStats describe(const AveragingMethod& method, std::span<const std::size_t> layers) const;

    std::vector<CellSetStats> layers_;
    std::vector<CellSetStats> units_;
    std::vector<int> layerUnits_;
    std::vector<double> deltas_;
    // The selected cells of each layer; kept (with their capacity) for heterogeneity().
    std::vector<std::vector<double>> values_, weights_;
    mutable std::vector<double> heterogeneity_;
    mutable bool heterogeneityReady_ = false;
};

}  // namespace Durvex
