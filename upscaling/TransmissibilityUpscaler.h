#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace Orvane {
class SGrid;
class GridProperty;
}  // namespace Orvane

namespace Durvex {

// The transmissibility between neighbouring coarse cells from a flow solve on their fine cells.
// For each pair of coarse cells C and D, D next to C along an axis, the fine cells of both (the
// parametric correspondence's index blocks, with `border` more fine cells on every side where the
// fine grid has them) flow between pressure 1 on their inlet faces and 0 on their outlet faces
// along the axis, sides sealed (TwoPointFlow: the fine cells' own sizes, permeabilities and face
// multipliers). T = Q / (p_C - p_D), Q the flux across the face between C and D, p the
// bulk-weighted mean pressure of each cell's fine cells (the border's cells flow but count in
// neither): a uniform pair gives k A / L between the centres, a barrier inside the pair or on the
// face between them lowers it as the fine flow does. In the grid's permeability times length units,
// as WholeGridFlow takes them.
class TransmissibilityUpscaler {
  public:
    struct Request {
        const Orvane::SGrid* fine = nullptr;
        const Orvane::SGrid* coarse = nullptr;
        std::vector<unsigned char> fine_mask, coarse_mask;
        std::array<const Orvane::GridProperty*, 3> k{};
        int border = 0;
    };
    struct Result {
        // Per axis and coarse cell, towards its next neighbour along the axis; NaN where the
        // cell or its neighbour is not selected, or at the last cell of a line.
        std::array<std::vector<double>, 3> t;
        std::size_t pairs = 0;
        std::size_t unconverged = 0;  // pairs whose solve stopped short of the tolerance
        std::size_t impermeable = 0;  // selected fine cells without a usable permeability
        std::size_t ignored_multipliers = 0;
    };

    // False, with `error` telling why, when the grids have no parametric correspondence.
    static bool compute(const Request& request, Result& result, std::string& error);
};

}  // namespace Durvex
