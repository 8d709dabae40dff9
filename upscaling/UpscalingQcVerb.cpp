/*
 * Carries out one upscaling_qc command: it reads the request, computes the report, warns of what
 * limits the result, prints the text and stores the record on the coarse grid. A failure in
 * reading or computing returns false before any result is printed or stored. Every step after the
 * computation reads the same report, and the record takes it over at the end.
 */
#include "UpscalingQcVerb.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "CommandLib.h"
#include "Logger.h"
#include "PercentageJobTracer.h"
#include "SGrid.h"
#include "UpscalingQc.h"
#include "UpscalingQcActivityData.h"
#include "UpscalingQcText.h"

namespace Durvex {

namespace {

// "PORO", or "KI, KJ or KK".
std::string coarse_names(const UpscalingQcReport& report) {
    std::vector<std::string> names;
    // One coarse property may stand for several axes, so repeated names are dropped and the order
    // of first appearance is kept.
    for (const UpscalingQcReport::Comparison& c : report.comparisons)
        if (std::find(names.begin(), names.end(), c.coarse_property) == names.end())
            names.push_back(c.coarse_property);
    std::string text;
    for (size_t n = 0; n < names.size(); ++n)
        text += (n == 0 ? "" : n + 1 == names.size() ? " or " : ", ") + names[n];
    return text;
}

// A check that left cells out says how many and where.
void warn_of_cells_left_out(const UpscalingQcReport& report) {
    const UpscalingQcReport::Coverage& v = report.coverage;
    // The two sides are tested separately, so one check can give both warnings, one or none.
    if (!v.fine_unused.empty())
        Orvane::Logger::warning(
            "%1: the %2 mapper puts %3 of the %4 active cells of %5 into no coarse cell, and the "
            "check leaves them out: %6\n",
            UpscalingQcRequest::verb(), report.mapper, v.fine_unused.count(), v.fine_active,
            report.fine_grid, v.fine_unused.describe(v.fine_ni, v.fine_nj));
    if (!v.coarse_empty.empty())
        Orvane::Logger::warning(
            "%1: %2 of the %3 active cells of %4 have no value of %5, and the check leaves them "
            "out: %6\n",
            UpscalingQcRequest::verb(), v.coarse_empty.count(), v.coarse_active, report.coarse_grid,
            coarse_names(report), v.coarse_empty.describe(v.coarse_ni, v.coarse_nj));
}

bool run(const Orvane::Command& command) {
    UpscalingQcRequest request;
    if (!UpscalingQcRequest::read(command, request)) return false;
    UpscalingQcReport report;
    std::string error;
    // Created after the read, since the grid names and the number of stages come from a valid
    // request.
    Orvane::PercentageJobTracer job(
        "Checking the upscaling of " + request.fine->name() + " onto " + request.coarse->name(),
        UpscalingQc::stage_count(request), "stages");
    // Unlike read, compute hands its error back as text, so it is logged here.
    if (!UpscalingQc::compute(request, report, error)) {
        Orvane::Logger::error("%1: %2\n", UpscalingQcRequest::verb(), error);
        return false;
    }
    warn_of_cells_left_out(report);
    // A solve that fell short only warns; the figures are still reported and kept.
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
    // The text is passed as an argument, not as the format, because it can hold percent signs of
    // its own.
    Orvane::Logger::info("%1", UpscalingQcText::report(report));
    // This must come last: the report is moved into the record and cannot be read afterwards.
    request.coarse->add_activity(std::make_unique<UpscalingQcActivityData>(std::move(report)));
    return true;
}

}  // namespace

void UpscalingQcVerb::register_verb() {
    Orvane::CommandLib::instance()->register_verb(UpscalingQcRequest::verb(), run);
}

}  // namespace Durvex
