#pragma once
#include <functional>
#include <vector>

#include "OQChartExport.h"
#include "UpscalingQcReport.h"

namespace Durvex {

// The numbers behind the Upscaling QC window's charts and tables, as exported tab-separated
// text: one comparison's histogram and layer profile, its statistics with the flow figures.
class UpscalingQcTables {
  public:
    // How the numbers are written: round-trip text for files, fixed digits on screen.
    using Number = std::function<QString(double)>;
    static QString shown(double value);
    // One fixed format for the figures of a table: the decimals that give the largest of
    // `values` four significant digits, so that a rounding zero reads 0.
    static Number fixed(const std::vector<double>& values);
    // The on-screen formats of a comparison's statistics and of the flow figures.
    static Number shown_statistics(const UpscalingQcReport& report, int comparison);
    static Number shown_flow(const UpscalingQcReport& report);

    static ChartTable histogram(const UpscalingQcReport& report, int comparison);
    static ChartTable profile(const UpscalingQcReport& report, int comparison);
    // Rows: figure, fine, coarse, difference (coarse - fine).
    static ChartTable statistics(const UpscalingQcReport& report, int comparison,
                                 Number number = OQChartExport::number);
    // Rows: axis, fine, coarse, relative difference (the text of UpscalingQcText::flow_difference
    // where it is none); no rows without flow figures.
    static ChartTable flow(const UpscalingQcReport& report, Number number = OQChartExport::number);
    // The statistics, then the flow rows, as one file.
    static ChartTable figures(const UpscalingQcReport& report, int comparison);
    // The lower edge of histogram bin b (b = bins: the upper end), in property units.
    static double bin_edge(const UpscalingQcReport::Comparison& c, int b);
};

}  // namespace Durvex
