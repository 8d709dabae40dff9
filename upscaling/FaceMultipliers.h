#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace Orvane {
class SGrid;
}

namespace Durvex {

// The transmissibility multipliers of a grid's faces, from its cell properties MULTX, MULTY,
// MULTZ (the face of a cell towards its next neighbour along I, J, K) and MULTX-, MULTY-, MULTZ-
// (towards its previous one), as a simulator applies them: per axis, the product of both on the
// face between cell c and its next neighbour, stored at c. An axis without either property is
// left empty (every face 1). A cell without a value, or with one that cannot be a multiplier
// (negative, not finite), multiplies by 1; `ignored` counts those cells.
class FaceMultipliers {
  public:
    static std::array<std::vector<double>, 3> of(const Orvane::SGrid& grid, std::size_t& ignored);
};

}  // namespace Durvex
