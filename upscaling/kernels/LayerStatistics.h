#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "AveragingMethod.h"
#include "CellSetStats.h"

namespace Durvex {

// Per-layer and per-flow-unit statistics of one property (or ratio of two properties).
//
// Cells of the input: value[c] belongs to K-layer layerOfCell[c] (0-based, top first), or, without
// layerOfCell, the layers are consecutive runs of equally many cells (a grid's K-layers in cell
// order). A cell is selected when its layer is in range, its mask and active entries (where
// given) are non-zero (region, active cells), its value is neither NaN nor the no-data value,
// and, with weights, its weight is a finite number > 0. For a ratio (denominators given) the
// value is value / denominator, and a cell whose denominator is zero, NaN or the denominators'
// no-data value is skipped. The cells are read in place.
//
// Results of execute():
// - layerStats()[l]: the method over the selected cells of layer l.
// - unitStats()[u - 1]: the method over all selected cells of the layers of flow unit u (not a
//   mean of layer means); layers without a selected cell add nothing, so an empty layer never
//   changes its unit's mean. Layers whose unit number is < 1 belong to no unit. The running sums
//   of a unit's layers are merged, so its sums run layer by layer: the same on any number of
//   threads, and equal to those of one pass over the unit's cells up to rounding. The spread
//   merges each layer's squared deviations about its own mean (exact in exact arithmetic).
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
    std::span<const int> layerOfCell;            // empty: consecutive layers
    std::span<const double> weights = {};        // empty: unweighted
    std::span<const T> denominators = {};        // empty: plain property
    std::span<const unsigned char> mask = {};    // empty: every cell
    std::span<const unsigned char> active = {};  // empty: every cell
    T noData = std::numeric_limits<T>::quiet_NaN();
    T denominatorNoData = std::numeric_limits<T>::quiet_NaN();
};

class LayerStatistics {
  public:
    // layerUnits holds, per layer, its 1-based flow-unit number. Returns false (and clears the
    // results) when the array sizes do not match (without layerOfCell: when the cells do not
    // split into layerUnits.size() layers of equally many).
    template <typename T>
    bool execute(const LayerCells<T>& cells, std::span<const int> layerUnits,
                 const AveragingMethod& method);

    const std::vector<CellSetStats>& layerStats() const { return layers_; }
    const std::vector<CellSetStats>& unitStats() const { return units_; }
    const std::vector<double>& deltas() const { return deltas_; }
    // Worked out on the first call after execute; not to be called from two threads at once.
    const std::vector<double>& heterogeneity() const;

    // False (min = max = 0) for a column outside 0..3 or one without any value.
    bool minMax(int column, double& min, double& max) const;

    // Drops the results; the kept cells' buffers keep their memory for the next execute.
    void clear();

  private:
    std::span<const double> keptValues(std::size_t layer) const;
    std::span<const double> keptWeights(std::size_t layer) const;  // empty: unweighted

    AveragingMethod method_;
    std::vector<CellSetStats> layers_;
    std::vector<CellSetStats> units_;
    std::vector<int> layerUnits_;
    std::vector<double> deltas_;
    // The selected cells of each layer, from keptBegin_[l], as many as the layer's count.
    std::vector<double> keptValues_, keptWeights_;
    std::vector<std::size_t> keptBegin_;
    mutable std::vector<double> heterogeneity_;
    mutable bool heterogeneityReady_ = false;
};

}  // namespace Durvex
