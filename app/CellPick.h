#pragma once
#include <cstddef>

namespace Orvane {
class SGrid;
}

namespace OrvaneApp {

// Hands a pick on a cell to the installed tool, as every view reports one: the grid, the cell's
// linear index and its centre in grid coordinates.
class CellPick {
  public:
    static void deliver(Orvane::SGrid& grid, size_t cell);
};

}  // namespace OrvaneApp
