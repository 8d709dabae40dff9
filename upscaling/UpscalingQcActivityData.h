#pragma once
#include <string>

#include "SGridActivityData.h"
#include "UpscalingQcReport.h"

namespace Durvex {

// The record of an upscaling quality check, kept on the coarse grid with the full report, so the
// figures can be read again (the Upscaling QC window shows them). A new check of the same fine
// grid and property replaces the record of the last one.
class UpscalingQcActivityData : public Orvane::SGridActivityData {
  public:
    explicit UpscalingQcActivityData(UpscalingQcReport report);

    // The record's name for a check of `fine_property` of `fine_grid`.
    static std::string record_name(const std::string& fine_grid, const std::string& fine_property);

    std::string kind() const override { return "upscaling QC"; }
    std::string description() const override;
    const UpscalingQcReport& report() const { return report_; }

  private:
    UpscalingQcReport report_;
};

}  // namespace Durvex
