#pragma once
#include <string>

#include "CoarseValues.h"
#include "UpscaleRequest.h"

namespace Durvex {

// The streamed methods (see StreamingAverage) of a scalar request in one pass over the fine
// cells, with no per-coarse-cell lists and no arrays of prepared values or weights: each fine
// cell's coarse cell, prepared value (FineValuePreprocessor) and weight go straight into the
// running averages of its coarse cell. With the parametric mapper the coarse cell comes from
// i, j, k, without a fine-to-coarse array. The coarse cells are shared out among threads and
// each receives its fine cells in ascending order, as from the lists, so the values have the
// same bits as PropertyUpscaler::compute_with_lists whatever the number of threads.
class StreamedUpscaler {
  public:
    static bool applies(const UpscaleRequest& request);
    // False, with an error, when the mapping fails.
    static bool compute(const UpscaleRequest& request, CoarseValues& out, std::string& error);
};

}  // namespace Durvex
