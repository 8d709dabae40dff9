/*
 * Turns a finished quality check into text; the only figures worked out here are simple
 * differences and sums. The long report and the one-line summary share the same small formatters,
 * so a value reads alike in both and a missing one shows as "-". The statistics rows are driven by
 * a row number that picks both the name and the value. Nothing in the report is changed.
 */
#include "UpscalingQcText.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace Durvex {

namespace {

// One line of fixed-width columns: a label, then the cells.
std::string row(const std::string& label, std::initializer_list<std::string> cells) {
    std::ostringstream s;
    s << "  " << std::left << std::setw(14) << label;
    // The width holds for one insertion only and is set again for each cell. It is a minimum: "no
    // fine flow" with 12 characters fits, while a text longer than 14 is printed whole and pushes
    // the rest of its line to the right.
    for (const std::string& c : cells) s << std::right << std::setw(14) << c;
    s << '\n';
    return s.str();
}

const char* const kAxes = "IJK";

}  // namespace

// Trailing zeros are dropped and large values turn to exponents: 0.25 gives "0.25", 1234567 gives
// "1.23457e+06".
std::string UpscalingQcText::number(double v) {
    if (!std::isfinite(v)) return "-";
    std::ostringstream s;
    s << std::setprecision(6) << v;
    return s.str();
}

// Takes a fraction, not a percentage: -0.0312 gives "-3.12%". Zero carries a sign too, "+0.00%".
std::string UpscalingQcText::percent(double relative) {
    if (!std::isfinite(relative)) return "-";
    std::ostringstream s;
    s << std::showpos << std::fixed << std::setprecision(2) << 100 * relative << '%';
    return s.str();
}

std::string UpscalingQcText::flow_difference(const UpscalingQcReport::Flow& f, int axis) {
    // Only a compared axis leaves the switch and reaches the percentage; the other two outcomes
    // return their words first.
    switch (f.outcome(size_t(axis))) {
        case UpscalingQcReport::Flow::Outcome::NoFlow:
            return "no flow";
        case UpscalingQcReport::Flow::Outcome::NoFineFlow:
            return "no fine flow";
        case UpscalingQcReport::Flow::Outcome::Compared:
            break;
    }
    return percent(f.difference(size_t(axis)));
}

std::string UpscalingQcText::fine_cells_used(const UpscalingQcReport::Coverage& v) {
    return std::to_string(v.fine_used()) + " of " + std::to_string(v.fine_active);
}

std::string UpscalingQcText::coarse_cells_empty(const UpscalingQcReport::Coverage& v) {
    return std::to_string(v.coarse_empty.count()) + " of " + std::to_string(v.coarse_active);
}

// The names must stay in the order of the values in statistic, and r must lie from 0 to 6, as
// neither function checks it.
const char* UpscalingQcText::statistic_name(int r) {
    static const char* const names[statistic_count] = {"mean", "std. dev.", "P10", "P50",
                                                       "P90",  "min",       "max"};
    return names[r];
}

double UpscalingQcText::statistic(const WeightedDistribution::Summary& s, int r) {
    const double values[statistic_count] = {s.mean, s.std_dev, s.p10, s.p50, s.p90, s.min, s.max};
    return values[r];
}

std::string UpscalingQcText::report(const UpscalingQcReport& q) {
    std::ostringstream s;
    s << "upscaling_qc: " << q.coarse_grid << " against " << q.fine_grid << " (" << q.mapper
      << " mapper, volume-weighted)\n";
    s << "  fine cells used: " << fine_cells_used(q.coverage)
      << " active; active coarse cells without a value: " << coarse_cells_empty(q.coverage) << '\n';
    for (const UpscalingQcReport::Comparison& c : q.comparisons) {
        s << "  " << c.fine_property << " of " << q.fine_grid << " against " << c.coarse_property
          << " of " << q.coarse_grid << '\n';
        // Indicator codes are labels, so their volume shares are compared instead of means and
        // percentiles. Shares of 0.3 and 0.35 give a difference of 0.05.
        if (q.indicator) {
            s << row("code", {"fine", "coarse", "difference"});
            for (const UpscalingQcReport::CodeShare& code : c.codes)
                s << row(number(code.code),
                         {number(code.fine), number(code.coarse), number(code.coarse - code.fine)});
        } else {
            s << row("", {"fine", "coarse", "difference"});
            // A NaN on either side makes the difference NaN as well, so a side without entries
            // shows "-" and needs no case of its own.
            for (int r = 0; r < statistic_count; ++r) {
                const double f = statistic(c.fine, r), k = statistic(c.coarse, r);
                s << row(statistic_name(r), {number(f), number(k), number(k - f)});
            }
        }
        s << row("cells", {std::to_string(c.fine.count), std::to_string(c.coarse.count), ""});
        for (const UpscalingQcReport::ProfileSeries& p : c.profile) {
            s << "  layer profile, " << p.name << " (coarse layer: fine, coarse)\n";
            // The fine series sets the number of rows and the coarse one is read by the same
            // index, so both need the same length. Layers are shown counted from 1.
            for (size_t l = 0; l < p.fine.size(); ++l)
                s << row("layer " + std::to_string(l + 1),
                         {number(p.fine[l]), number(p.coarse[l]), number(p.coarse[l] - p.fine[l])});
        }
    }
    if (q.flow) {
        const UpscalingQcReport::Flow& f = *q.flow;
        s << "  effective permeability of the whole model, sealed sides"
          << (f.coarse_transmissibility ? ", coarse cells joined by their transmissibilities" : "")
          << "\n";
        s << row("", {"fine", "coarse", "difference"});
        for (int a = 0; a < 3; ++a)
            s << row(
                std::string("along ") + kAxes[a],
                {number(f.fine[size_t(a)]), number(f.coarse[size_t(a)]), flow_difference(f, a)});
    }
    return s.str();
}

// Needs at least one comparison. Only the first is named, even when there are three, while the
// flow part covers all axes.
std::string UpscalingQcText::summary(const UpscalingQcReport& q) {
    std::ostringstream s;
    const UpscalingQcReport::Comparison& c = q.comparisons.front();
    s << "from " << q.fine_grid << ", " << c.fine_property << " -> " << c.coarse_property;
    if (q.indicator) {
        double moved = 0;  // the volume fraction that changed code
        for (const UpscalingQcReport::CodeShare& code : c.codes)
            moved += std::fabs(code.coarse - code.fine);
        // Volume that moves from one code to another is counted at both: 0.6 and 0.4 against 0.5
        // and 0.5 sum to 0.2, and half of that, 0.1, is the share that moved.
        s << ": code fractions differ by " << number(moved / 2);
    } else {
        s << ": mean " << number(c.fine.mean) << " / " << number(c.coarse.mean) << " ("
          << percent(UpscalingQcReport::relative_difference(c.fine.mean, c.coarse.mean)) << ")";
    }
    // The first axis opens the part and the others follow after commas, as in "; flow I +1.25%, J
    // no flow, K -0.40%".
    if (q.flow)
        for (int a = 0; a < 3; ++a)
            s << (a ? ", " : "; flow ") << kAxes[a] << ' ' << flow_difference(*q.flow, a);
    if (!q.coverage.fine_unused.empty()) s << "; fine cells used " << fine_cells_used(q.coverage);
    if (!q.coverage.coarse_empty.empty())
        s << "; coarse cells without a value " << coarse_cells_empty(q.coverage);
    return s.str();
}

}  // namespace Durvex
