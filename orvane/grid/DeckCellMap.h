#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "CellLineage.h"

namespace Orvane {

// Which coarse cell holds each cell of a finer grid, per axis, from the node planes the two
// grids share (0-based indices). Every fine cell lies in exactly one coarse cell: a coarse grid
// that splits a fine cell along an axis has no such map.
class DeckCellMap {
  public:
    // False, with `problem` naming the first split cell (1-based), when a fine cell is split.
    bool build(const GridPlanes& planes, std::string& problem);

    int fine_cells(int axis) const { return int(coarse_of_[size_t(axis)].size()); }
    int coarse_cells(int axis) const { return coarse_[size_t(axis)]; }
    int coarse_of(int axis, int fine) const { return coarse_of_[size_t(axis)][size_t(fine)]; }
    size_t coarse_cell(int i, int j, int k) const {
        return size_t(coarse_of(0, i)) +
               size_t(coarse_[0]) *
                   (size_t(coarse_of(1, j)) + size_t(coarse_[1]) * size_t(coarse_of(2, k)));
    }
    size_t fine_cell_count() const {
        return size_t(fine_cells(0)) * size_t(fine_cells(1)) * size_t(fine_cells(2));
    }
    size_t coarse_cell_count() const {
        return size_t(coarse_[0]) * size_t(coarse_[1]) * size_t(coarse_[2]);
    }

  private:
    std::array<std::vector<int>, 3> coarse_of_;
    std::array<int, 3> coarse_{};
};

}  // namespace Orvane
