#pragma once
#include <cstddef>
#include <memory>

#include "CellMapping.h"
#include "MappedRuns.h"

namespace Durvex {

// The fine cells a mapper associates with each coarse cell: the runs the streamed methods read,
// and the lists of the other methods, made from the runs when first asked for.
class MappedCells {
  public:
    // `ni`, `nj`: the fine grid's cell counts along I and J.
    MappedCells(MappedRuns runs, size_t coarse_count, int ni, int nj);
    ~MappedCells();

    const MappedRuns& runs() const { return runs_; }
    const CellMapping& lists() const;

  private:
    MappedRuns runs_;
    size_t coarse_count_;
    int ni_, nj_;
    struct Lists;  // the lists and the flag that they are made (oneTBB, kept out of headers)
    std::unique_ptr<Lists> lists_;
};

}  // namespace Durvex
