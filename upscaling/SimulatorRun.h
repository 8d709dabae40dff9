#pragma once
#include <cstdint>
#include <string>

#include "SummaryData.h"

namespace Orvane {
class PercentageJobTracer;
}

namespace Durvex {

// Runs the simulator (`flow`) on a deck as a child process and reads the summary it writes.
// The run reports on a share of a progress report, by the simulated days the simulator prints;
// when the report is asked to stop, the child is killed and JobCancelled is thrown.
class SimulatorRun {
  public:
    // The simulator's path, or empty when it is not installed.
    static std::string program();

    // Runs `deck` with its output in `folder`, advancing `job` from `first` by at most `steps`.
    // False, with `error`, when the simulator cannot start, fails, or writes no summary.
    static bool run(const std::string& deck, const std::string& folder,
                    Orvane::PercentageJobTracer& job, std::int64_t first, std::int64_t steps,
                    Orvane::SummaryData& out, std::string& error);
};

}  // namespace Durvex
