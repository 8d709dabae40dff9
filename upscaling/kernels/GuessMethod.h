#pragma once

namespace Durvex {

// Criteria of the automatic grouping of layers into flow units; the values are the positions of
// the criteria in the flow-unit panel's criterion list.
enum class GuessMethod {
    NumberOfFlowUnits = 0,
    DeviationFromMean = 1,
    DeviationFromMeanPercent = 2,
    MaximumDifferencePercent = 3,
    MaximumThreshold = 4,
    MinimumThreshold = 5,
};

}  // namespace Durvex
