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
};

}  // namespace Durvex
