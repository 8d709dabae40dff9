#pragma once
#include <string>

#include "SimulationQcReport.h"

namespace Durvex {

// The simulation check as the message window and batch mode print it.
class SimulationQcText {
  public:
    static std::string report(const SimulationQcReport& report);
    // "good", "fair", "poor", or "-" when the error cannot be told.
    static const char* grade_name(SimulationQcReport::Grade grade);
    // A row's error as a percentage: signed for totals and days, unsigned for an RMS.
    static std::string error_text(const SimulationQcReport::Row& row);
};

}  // namespace Durvex
