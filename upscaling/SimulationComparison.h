#pragma once
#include <string>
#include <vector>

#include "SimulationQcReport.h"
#include "SummaryData.h"

namespace Durvex {

// Compares a coarse model's run with its fine model's run. A summary value at a step's time
// holds over the step that ends there (rates are the step's averages), so series are compared
// as step functions of time from day 0, up to the last day both runs reached.
class SimulationComparison {
  public:
    using Doubles = std::vector<double>;

    // The water cut that counts as the water's arrival.
    static constexpr double breakthrough_cut = 0.05;

    // False, with `error`, when a run lacks TIME or one of the field vectors the check needs
    // (FOPR, FWPR, FGPR, FPR).
    static bool compare(const Orvane::SummaryData& fine, const Orvane::SummaryData& coarse,
                        SimulationQcReport& report, std::string& error);

    // The integral of a step series from day 0 to `end`.
    static double total(const Doubles& time, const Doubles& values, double end);
    // The time average of a step series from day 0 to `end`.
    static double mean(const Doubles& time, const Doubles& values, double end);
    // The RMS of coarse - fine over the RMS of fine, both from day 0 to `end`.
    static double rms_error(const Doubles& fine_time, const Doubles& fine,
                            const Doubles& coarse_time, const Doubles& coarse, double end);
    // The day the water cut first reaches `breakthrough_cut`, linear between the steps'
    // values; NaN when it never does.
    static double breakthrough_day(const Doubles& time, const Doubles& water_cut);
    // water / (oil + water), and gas / oil, step by step (0 where the divisor is 0).
    static Doubles ratio(const Doubles& top, const Doubles& bottom, const Doubles& extra = {});
};

}  // namespace Durvex
