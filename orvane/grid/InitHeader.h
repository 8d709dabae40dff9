#pragma once
#include <cstddef>

namespace Orvane {

// The header arrays that open an INIT file, at the sizes and places the simulator uses: the
// integer header (INTEHEAD) gives the grid it belongs to, the logical (LOGIHEAD) and double
// (DOUBHEAD) ones the options and settings of a run.
struct InitHeader {
    static constexpr size_t size = 411;
    static constexpr size_t version = 1;  // of the file layout
    static constexpr size_t unit = 2;     // 1 metric, 2 field, 3 lab
    static constexpr size_t nx = 8, ny = 9, nz = 10;
    static constexpr size_t active_cells = 11;
    static constexpr size_t program = 94;  // the kind of simulator that wrote the file

    static constexpr int layout_version = 201802;
    static constexpr int black_oil_program = 100;

    static constexpr size_t logical_size = 121;
    static constexpr size_t double_size = 229;
};

}  // namespace Orvane
