#pragma once

#include <span>
#include <utility>

namespace Durvex {

// A quantile of weighted cells (definition: Averages::quantile) found by selection instead of a
// full sort: the cells are partitioned around a pivot, only the part holding the target position
// is kept, and the last few cells are sorted. Linear time on average; after too many poor pivots
// the rest is sorted, so never worse than a sort.
class WeightedQuantile {
  public:
    // A value and its weight (> 0). Cells are ordered as pairs are, by value and then by weight,
    // which fixes the positions of equal values.
    using Cell = std::pair<double, double>;

    // NaN when there is no cell. Reorders `cells`, which stay a permutation of what they were.
    static double of(std::span<Cell> cells, double probability);
};

}  // namespace Durvex
