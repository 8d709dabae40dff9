#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "CellSample.h"
#include "CoarseValues.h"
#include "MappedRuns.h"

namespace Durvex {

struct UpscaleRequest;

// What an upscaling left out: the selected fine cells (region, active) that fed no selected
// coarse cell, and the selected coarse cells that got no value. Messages name the first few
// cells by I, J, K.
class MappingCoverage {
  public:
    // The fine cells the runs of a mapping feed, or those the parametric mapper's axes put into
    // a selected coarse cell: one flag per fine cell.
    static std::vector<unsigned char> used_by_runs(const MappedRuns& runs, size_t fine_cells,
                                                   int ni, int nj);
    static std::vector<unsigned char> used_by_axes(const UpscaleRequest& r,
                                                   const std::array<std::vector<int>, 3>& axes);

    MappingCoverage(const UpscaleRequest& r, const CoarseValues& out);

    size_t fine_selected() const { return fine_selected_; }
    const Orvane::CellSample& fine_left_out() const { return fine_left_out_; }
    size_t coarse_selected() const { return coarse_selected_; }
    // Per coarse output of the request (the same name given twice counted once): its cells
    // without a value.
    const std::vector<Orvane::CellSample>& coarse_empty() const { return coarse_empty_; }

    // Warnings for what was left out; false, with an error, when no coarse cell got a value.
    bool report(const UpscaleRequest& r) const;

  private:
    size_t fine_selected_ = 0, coarse_selected_ = 0, coarse_valued_ = 0;
    Orvane::CellSample fine_left_out_;
    std::vector<Orvane::CellSample> coarse_empty_;
};

}  // namespace Durvex
