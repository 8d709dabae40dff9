#pragma once
#include <array>
#include <vector>

#include "LatticeResampling.h"

namespace Durvex {

// What an upscale request computed, per coarse cell, before it is written onto the coarse grid.
struct CoarseValues {
    std::vector<std::array<double, 3>> values;  // per fine property of the request; NaN: no value
    std::vector<unsigned char> problem;         // needed a fallback or got no value, in the region
    std::vector<unsigned char> fine_used;       // per fine cell: fed a coarse cell of the region
    LatticeResampling resampled;                // the lattice methods' coarse cells on fewer cells
};

}  // namespace Durvex
