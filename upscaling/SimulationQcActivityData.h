#pragma once
#include <string>

#include "SGridActivityData.h"
#include "SimulationQcReport.h"

namespace Durvex {

// The record of the last check by simulation of a coarse grid, kept on the grid with the full
// report and its curves, so the Upscaling QC window can show them. A new check replaces it.
class SimulationQcActivityData : public Orvane::SGridActivityData {
  public:
    explicit SimulationQcActivityData(SimulationQcReport report);

    static constexpr const char* record_name = "simulation_qc";

    std::string kind() const override { return "simulation QC"; }
    std::string description() const override;
    const SimulationQcReport& report() const { return report_; }

  private:
    SimulationQcReport report_;
};

}  // namespace Durvex
