#pragma once
#include <string>

#include "UpscalingQcReport.h"

namespace Durvex {

// The texts of an upscaling quality check: the report for the message window, in aligned
// columns, and its one-line summary for the activity record.
class UpscalingQcText {
  public:
    static std::string report(const UpscalingQcReport& report);
    static std::string summary(const UpscalingQcReport& report);
    // A number as the texts show it (six significant digits, "-" for none).
    static std::string number(double value);
    // A relative difference as a signed percentage ("+1.25%", "-" for none).
    static std::string percent(double relative);
    // The flow difference along an axis: its percentage where the fine model flows, "no flow"
    // where neither does, "no fine flow" where only the coarse model does.
    static std::string flow_difference(const UpscalingQcReport::Flow& flow, int axis);
    // "33084 of 35820": the fine cells used against the active ones.
    static std::string fine_cells_used(const UpscalingQcReport::Coverage& coverage);
    // "12 of 1920": the active coarse cells without a value against the active ones.
    static std::string coarse_cells_empty(const UpscalingQcReport::Coverage& coverage);
    // The names of the statistics rows, in the order of `row`.
    static constexpr int statistic_count = 7;
    static const char* statistic_name(int row);
    static double statistic(const WeightedDistribution::Summary& s, int row);
};

}  // namespace Durvex
