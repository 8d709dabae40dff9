#pragma once
#include <cstddef>

namespace Orvane {

// The integer header (INTEHEAD) that opens an INIT file: the grid it belongs to, at the places
// the simulator puts them.
struct InitHeader {
    static constexpr size_t size = 411;
    static constexpr size_t unit = 2;  // 1 metric, 2 field
    static constexpr size_t nx = 8, ny = 9, nz = 10;
    static constexpr size_t active_cells = 11;
};

}  // namespace Orvane
