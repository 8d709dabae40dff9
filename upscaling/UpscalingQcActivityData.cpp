/*
 * Wraps a finished report as a grid activity record and derives its name and description from it.
 */
#include "UpscalingQcActivityData.h"

#include "UpscalingQcText.h"

namespace Durvex {

// Needs at least one comparison. The base is initialised first, so the name is read before the
// report moves.
UpscalingQcActivityData::UpscalingQcActivityData(UpscalingQcReport report)
    : Orvane::SGridActivityData(
          record_name(report.fine_grid, report.comparisons.front().fine_property)),
      report_(std::move(report)) {}

std::string UpscalingQcActivityData::record_name(const std::string& fine_grid,
                                                 const std::string& fine_property) {
    return "qc_" + fine_grid + "_" + fine_property;
}

std::string UpscalingQcActivityData::description() const {
    return UpscalingQcText::summary(report_);
}

}  // namespace Durvex
