#pragma once
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "PermeabilityBlock.h"

namespace Orvane {
class SGridGeometry;
}

namespace Durvex {

class CellLocator;

// The fine permeability of one coarse cell as a lattice of cells, for the directional averages
// and the pressure solves.
// - Adaptive: when the coarse cell's fine cells fill a box of at most n_I x n_J x n_K cells, the
//   lattice is those cells with their own sizes; otherwise as Fixed with n_a lowered to the
//   box's extent along a where that is smaller.
// - Fixed: the coarse cell cut into n_I x n_J x n_K equal parametric sub-cells; each takes the
//   permeability of the fine cell of this coarse cell that holds its centre. A sub-cell whose
//   centre lies in no such cell (a cell left out by a region or a fault) takes the geometric mean
//   of the others and makes the cell `resampled_with_gaps`.
class CoarseCellLattice {
  public:
    struct Fine {
        const Orvane::SGridGeometry* geometry = nullptr;
        // The fine grid's locator, asked for only when a cell needs resampling.
        std::function<const CellLocator*()> locator;
        std::span<const double> k[3];  // per fine cell along I, J, K; NaN: no value
    };

    // False when no fine cell gives a value.
    bool build(const Fine& fine, const Orvane::SGridGeometry& coarse, long coarse_cell,
               std::span<const long> fine_cells, bool fixed, const std::array<int, 3>& n);

    PermeabilityBlock block() const;
    bool resampled_with_gaps() const { return gaps_; }

    // Mean edge lengths of a cell along I, J, K.
    static std::array<double, 3> cell_sizes(const Orvane::SGridGeometry& g, int i, int j, int k);

  private:
    bool from_box(const Fine& fine, std::span<const long> fine_cells, const int lo[3],
                  const int dims[3]);
    bool resample(const Fine& fine, const Orvane::SGridGeometry& coarse, long coarse_cell,
                  std::span<const long> fine_cells, const int dims[3]);

    int n_[3] = {0, 0, 0};
    std::vector<double> k_[3], d_[3];
    bool gaps_ = false;
};

}  // namespace Durvex
