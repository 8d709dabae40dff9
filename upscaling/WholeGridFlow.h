#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "PressureSolver.h"

namespace Orvane {
class SGrid;
class GridProperty;
}  // namespace Orvane

namespace Durvex {

// The effective permeability of a whole grid along I, J and K, through the two-point pressure
// solver of the flow-based upscaling methods: the grid is one block, its cells in I, J, K order
// with their mean edge lengths as sizes, a pressure drop between the two faces normal to the
// axis and the other faces sealed. Neighbours are neighbours by index, as in the flow-based
// methods. Cells outside the selection, without a value, or with a value that cannot be a
// permeability (negative, not finite) do not flow.
class WholeGridFlow {
  public:
    struct Result {
        PressureSolver::Result solve;
        std::size_t impermeable = 0;  // selected cells without a usable permeability
    };

    // k: the permeability along I, J and K (the same property three times for an isotropic one).
    static Result effective_permeability(const Orvane::SGrid& grid,
                                         const std::vector<unsigned char>& selected,
                                         const std::array<const Orvane::GridProperty*, 3>& k);
};

}  // namespace Durvex
