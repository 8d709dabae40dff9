#pragma once
#include <string>

#include "UpscalingQcReport.h"
#include "UpscalingQcRequest.h"

namespace Durvex {

// Compares the fine properties of a checked request with their coarse counterparts.
// - Distributions, weighted by cell volume: on the fine side the selected fine cells that the
//   mapper sends to a selected coarse cell (those the upscaling averaged), on the coarse side the
//   selected coarse cells; cells without a value take no part. An indicator gives each code's
//   volume fraction instead of the summary.
// - Layer profile: per coarse layer, the volume-weighted mean of its coarse cells against that of
//   the fine cells mapped to it (per code, the volume fraction, for an indicator).
// - Flow, for permeability: WholeGridFlow on each grid's selected cells.
// - Coverage: the selected fine cells the mapper put into no selected coarse cell, and the
//   selected coarse cells without a value, each counted with the first few named.
// Nothing is changed on the grids.
class UpscalingQc {
  public:
    static constexpr int histogram_bins = 24;

    // The stages compute() reports to the running command's progress report: the mapping, the
    // distributions and profiles, and for permeability the fine and the coarse flow.
    static int stage_count(const UpscalingQcRequest& request);
    // False, with `error` telling why, when the mapping fails.
    static bool compute(const UpscalingQcRequest& request, UpscalingQcReport& report,
                        std::string& error);
};

}  // namespace Durvex
