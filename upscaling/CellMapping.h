#pragma once
#include <cstddef>
#include <span>
#include <vector>

namespace Durvex {

// Which fine cells feed each coarse cell: the fine cell indices of coarse cell c, ascending, are
// fine[start[c]] .. fine[start[c + 1] - 1].
struct CellMapping {
    std::vector<size_t> start;
    std::vector<long> fine;

    size_t coarse_count() const { return start.empty() ? 0 : start.size() - 1; }
    std::span<const long> cells_of(size_t coarse) const {
        return std::span<const long>(fine).subspan(start[coarse],
                                                   start[coarse + 1] - start[coarse]);
    }
};

}  // namespace Durvex
