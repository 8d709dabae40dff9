#pragma once
#include <array>
#include <span>
#include <vector>

#include "PermeabilityBlock.h"

namespace Orvane {
class SGridGeometry;
}

namespace Durvex {

// The fine permeability of one coarse cell as a lattice of cells, for the directional averages
// and the pressure solves.
//
// The block is the index box bounding the coarse cell's fine cells, each fine cell with its own
// sizes. Box cells that are not among them (cells of another coarse cell, of another region or
// fault block, inactive cells) and fine cells without a value are closed: permeability 0 along
// every axis, so nothing flows into or through them, as a simulator treats inactive cells. Their
// sizes still count in the block's length and cross-section: the result is the permeability of
// the box, the closed cells being part of it. An axis along which no path of open cells joins the
// box's inlet face to its outlet face has no value.
//
// Sampling, per axis a, n_a sub-cells (0: the fine cells themselves):
// - Adaptive: at most n_a sub-cells; a box wider than n_a cells is cut into n_a groups of whole
//   fine cells, as even as they can be.
// - Fixed: exactly n_a sub-cells, the box cut into n_a equal parts of its index range; a fine
//   cell shared by two parts goes to each with the share of its size that part covers.
// A sub-cell holding one fine cell (or a part of one) takes its permeability and size. A sub-cell
// over several fine cells (parts of cells with their share of the size) takes, per axis, the
// effective permeability of a sealed-sides two-point solve of those cells (PressureSolver), and
// as size its mean length along each axis: never the one cell under its centre.
class CoarseCellLattice {
  public:
    struct Fine {
        const Orvane::SGridGeometry* geometry = nullptr;
        std::span<const double> k[3];  // per fine cell along I, J, K; NaN: no value
    };

    // False when no fine cell gives a value.
    bool build(const Fine& fine, std::span<const long> fine_cells, bool fixed,
               const std::array<int, 3>& n);

    PermeabilityBlock block() const;
    // Some fine cell of the coarse cell had no value and was closed.
    bool has_gaps() const { return gaps_; }
    // False when the solve of a sub-cell did not reach its tolerance.
    bool converged() const { return converged_; }
    // False when no path of open fine cells joins the inlet and outlet faces along the axis.
    bool connects(int axis) const { return connected_[size_t(axis)]; }
    // The fine box and the lattice, cells along I, J, K.
    const std::array<int, 3>& box() const { return box_; }
    const std::array<int, 3>& dims() const { return n_; }

    // Mean edge lengths of a cell along I, J, K.
    static std::array<double, 3> cell_sizes(const Orvane::SGridGeometry& g, int i, int j, int k);

  private:
    // Along one axis, the fine cells of a sub-cell: offsets in the box and the share of each.
    struct Piece {
        int at;
        double share;
    };
    using Parts = std::vector<std::vector<Piece>>;

    void read_box(const Fine& fine, std::span<const long> fine_cells, const int lo[3]);
    void find_connections();
    static Parts parts(int extent, int n, bool fixed);
    void resample(const Parts (&p)[3]);

    std::array<int, 3> box_{}, n_{};
    // The box, cell (i, j, k) at i + box_I (j + box_J k): open flags, permeabilities and sizes.
    std::vector<unsigned char> open_;
    std::vector<double> box_k_[3], box_d_[3];
    std::vector<double> k_[3], d_[3];
    std::array<bool, 3> connected_{};
    bool gaps_ = false;
    bool converged_ = true;
};

}  // namespace Durvex
