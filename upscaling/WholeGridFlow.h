#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace Orvane {
class SGrid;
class GridProperty;
}  // namespace Orvane

namespace Durvex {

// The effective permeability of a whole grid along I, J and K by a steady single-phase two-point
// pressure solve on its cells, in I, J, K order with their mean edge lengths as sizes and
// neighbours by index, as in the flow-based upscaling methods (harmonic half-cell
// transmissibilities; a fixed face has A k / (h / 2)).
// - The region: the selected cells of positive size. Cells of the region without a value, or with
//   one that cannot be a permeability (negative, not finite), belong to it but do not flow.
// - Along an axis, every line of cells along it holds pressure 1 on the inlet face of its first
//   cell of the region and 0 on the outlet face of its last one; every other face is sealed. A
//   region ringed by cells outside it flows between its own faces, not the grid's.
// - k = Q / sum over the lines of A_l / L_l: the total flux (the energy dissipated, which equals
//   the inflow with sealed sides and errs as the square of the solve) over the conductance of the
//   region's lines as separate tubes of unit permeability. L_l is the distance between the
//   line's inlet and outlet faces (the sizes along the axis of its cells from the first to the
//   last of the region, cells outside it in between included), A_l the mean cross-section of its
//   cells of the region. A uniform box gives its permeability, a layered region the
//   thickness-weighted arithmetic mean along the layers and the harmonic mean across them, as
//   the same region ringed by inactive cells does.
// - Cells joined to the inlet faces but not to the outlet faces (or the reverse) carry no flow
//   and take no part: a region without a path from inlet to outlet gives exactly 0.
class WholeGridFlow {
  public:
    // Relative residual of the conjugate gradient: the figures are read in percent, and this
    // leaves them exact to far better, in few iterations.
    static constexpr double tolerance = 1e-6;

    struct Result {
        std::array<double, 3> k{};
        // Along each axis, the mean permeability of the region's cells with a usable value: the
        // scale of the model's flow.
        std::array<double, 3> mean{};
        bool converged = true;                // every solve reached the tolerance
        std::size_t impermeable = 0;          // cells of the region without a usable permeability
        std::size_t ignored_multipliers = 0;  // cells whose multiplier could not be one
    };

    // k: the permeability along I, J and K (the same property three times for an isotropic one).
    // The faces between cells take the grid's multipliers (FaceMultipliers), or with
    // `transmissibility` the given ones (the transmissibility of each cell's face towards its
    // next neighbour along I, J, K, as k A / L in the grid's permeability and length units),
    // which hold their multipliers already; the fixed faces of the ends keep A k / (h / 2).
    static Result effective_permeability(
        const Orvane::SGrid& grid, const std::vector<unsigned char>& selected,
        const std::array<const Orvane::GridProperty*, 3>& k,
        const std::array<const Orvane::GridProperty*, 3>* transmissibility = nullptr);
};

}  // namespace Durvex
