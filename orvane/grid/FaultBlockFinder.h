#pragma once
#include <vector>

#include "SGridGeometry.h"

namespace Orvane {

// The fault blocks of a grid: sets of columns (I, J) that touch across faces whose corner
// depths agree in every layer. Neighbouring columns whose shared face is offset in some layer
// are separated by a fault.
class FaultBlockFinder {
  public:
    explicit FaultBlockFinder(const SGridGeometry& geometry);

    int block_count() const { return count_; }
    // Block of column (i, j), 0-based, numbered in the order of the first column of each block.
    int block(int i, int j) const { return blocks_[size_t(i) + size_t(ni_) * size_t(j)]; }

  private:
    int ni_ = 0;
    int count_ = 0;
    std::vector<int> blocks_;
};

}  // namespace Orvane
