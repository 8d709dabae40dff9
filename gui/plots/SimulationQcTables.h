#pragma once
#include "OQChartExport.h"
#include "SimulationQcReport.h"
#include "UpscalingQcTables.h"

namespace Durvex {

// The numbers behind the simulation page of the Upscaling QC window, as exported tab-separated
// text and as the page's table shows them.
class SimulationQcTables {
  public:
    // Rows: measure, unit, fine, coarse, error (coarse against fine), grade.
    static ChartTable measures(const SimulationQcReport& report,
                               UpscalingQcTables::Number number = OQChartExport::number);
    // One curve of both runs: a row per day either run wrote, with the value of each run that
    // wrote one that day.
    static ChartTable curve(const SimulationQcReport& report, int curve);
};

}  // namespace Durvex
