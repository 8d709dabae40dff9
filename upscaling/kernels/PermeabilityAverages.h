#pragma once

#include <array>
#include <optional>

#include "PermeabilityBlock.h"

namespace Durvex {

// Directional averages of the fine permeability of a block, one value along each of I, J, K.
//
// For flow along axis a, a "line" is a row of cells along a (fixed indices on the other axes) and
// a "slab" a layer of cells normal to a (fixed index along a). With h the cell size along a, A a
// cell's cross-section normal to a and k its permeability along a:
// - ArithmeticHarmonic: each line in series, k_line = sum h / sum (h / k); lines in parallel,
//   arithmetic mean of k_line weighted by the line's mean cross-section.
// - HarmonicArithmetic: each slab in parallel, k_slab = sum A k / sum A; slabs in series, harmonic
//   mean of k_slab weighted by the slab's mean thickness.
// - CardwellParson: the bounds of the effective permeability. Sealing every plane parallel to the
//   flow (no cross-flow: independent lines) can only lower the flux, which gives
//   ArithmeticHarmonic as the lower bound; making every plane normal to the flow an equipotential
//   (infinite cross-flow: slabs of parallel cells) can only raise it, which gives
//   HarmonicArithmetic as the upper bound. lower <= upper always.
// - SymCardwellParson: the geometric mean sqrt(lower * upper) of the bounds, the estimate that
//   treats both bounds symmetrically on the logarithmic scale permeability varies on.
// A cell of zero permeability blocks its line (k_line = 0) and a slab of zero permeability blocks
// the block. No value (nullopt) for a block that is not valid (PermeabilityBlock::isValid).
class PermeabilityAverages {
  public:
    using Directional = std::array<double, 3>;
    struct Bounds {
        Directional lower{};
        Directional upper{};
    };

    static std::optional<Directional> arithmeticHarmonic(const PermeabilityBlock& block);
    static std::optional<Directional> harmonicArithmetic(const PermeabilityBlock& block);
    static std::optional<Bounds> cardwellParson(const PermeabilityBlock& block);
    static std::optional<Directional> symCardwellParson(const PermeabilityBlock& block);
};

}  // namespace Durvex
