#pragma once
#include "PickInfo.h"

namespace Orvane {

class SGrid;

// A pick on a grid: the grid and, when known, the linear index of the picked cell
// (i + ni * (j + nj * k)), else -1.
class SGridPickInfo : public PickInfo {
  public:
    SGridPickInfo(SGrid* grid, long linear_index) : grid_(grid), index_(linear_index) {}
    SGrid* grid() const { return grid_; }
    long linear_index() const { return index_; }

  private:
    SGrid* grid_;
    long index_;
};

}  // namespace Orvane
