#pragma once
#include "UpscalingQcReport.h"

class QChart;

namespace Durvex {

// Fills the charts of the Upscaling QC window from one comparison of a report, replacing what
// they showed: the fine and coarse histograms overlaid (code fractions as bars for an
// indicator), and the layer profile with K increasing downward (for an indicator, the code
// fractions of each layer's fine and coarse cells as stacked bars).
class OQUpscalingQcCharts {
  public:
    static void fill_histogram(QChart* chart, const UpscalingQcReport& report, int comparison);
    static void fill_profile(QChart* chart, const UpscalingQcReport& report, int comparison);

  private:
    static void fill_code_fractions(QChart* chart, const UpscalingQcReport::Comparison& c);
};

}  // namespace Durvex
