#include "UpscalingQcVerb.h"

#include <memory>

#include "CommandLib.h"
#include "Logger.h"
#include "PercentageJobTracer.h"
#include "SGrid.h"
#include "UpscalingQc.h"
#include "UpscalingQcActivityData.h"
#include "UpscalingQcText.h"

namespace Durvex {

namespace {

bool run(const Orvane::Command& command) {
    UpscalingQcRequest request;
    if (!UpscalingQcRequest::read(command, request)) return false;
    UpscalingQcReport report;
    std::string error;
    Orvane::PercentageJobTracer job(
        "Checking the upscaling of " + request.fine->name() + " onto " + request.coarse->name(),
        UpscalingQc::stage_count(request), "stages");
    if (!UpscalingQc::compute(request, report, error)) {
        Orvane::Logger::error("%1: %2\n", UpscalingQcRequest::verb(), error);
        return false;
    }
    if (report.flow && !report.flow->converged)
        Orvane::Logger::warning(
            "%1: a pressure solve did not reach its tolerance; the effective permeabilities are "
            "approximate\n",
            UpscalingQcRequest::verb());
    if (report.flow && (report.flow->fine_impermeable || report.flow->coarse_impermeable))
        Orvane::Logger::warning(
            "%1: %2 cells of %3 and %4 of %5 have no usable permeability "
            "(no value, negative or not finite) and take no part in the flow\n",
            UpscalingQcRequest::verb(), report.flow->fine_impermeable, report.fine_grid,
            report.flow->coarse_impermeable, report.coarse_grid);
    Orvane::Logger::info("%1", UpscalingQcText::report(report));
    request.coarse->add_activity(std::make_unique<UpscalingQcActivityData>(std::move(report)));
    return true;
}

}  // namespace

void UpscalingQcVerb::register_verb() {
    Orvane::CommandLib::instance()->register_verb(UpscalingQcRequest::verb(), run);
}

}  // namespace Durvex
