/*
 * Lays a check report out as a plain text table: two heading lines, a line of column names, then
 * one line per report row. report() sends both the column names and the values through row(),
 * which keeps them aligned, and grades each error as it prints it.
 */
#include "SimulationQcText.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "UpscalingQcText.h"

namespace Durvex {

namespace {

std::string row(const std::string& measure, const std::string& unit, const std::string& fine,
                const std::string& coarse, const std::string& error, const std::string& grade) {
    // setw pads but never cuts, so a measure longer than 22 characters pushes the rest of its line
    // to the right.
    std::ostringstream s;
    s << "  " << std::left << std::setw(22) << measure << std::setw(10) << unit << std::right
      << std::setw(14) << fine << std::setw(14) << coarse << std::setw(12) << error << "  " << grade
      << '\n';
    return s.str();
}

}  // namespace

const char* SimulationQcText::grade_name(SimulationQcReport::Grade grade) {
    switch (grade) {
        case SimulationQcReport::Grade::Good:
            return "good";
        case SimulationQcReport::Grade::Fair:
            return "fair";
        case SimulationQcReport::Grade::Poor:
            return "poor";
        case SimulationQcReport::Grade::None:
            break;
    }
    return "-";
}

std::string SimulationQcText::error_text(const SimulationQcReport::Row& r) {
    std::string error = UpscalingQcText::percent(r.error);
    // An RMS error has no direction, so a leading plus sign would mislead; "+10 %" becomes "10 %".
    // The size test keeps a lone "+" from becoming empty.
    if (r.kind == SimulationQcReport::Kind::Rms && error.size() > 1 && error[0] == '+')
        error = error.substr(1);
    return error;
}

std::string SimulationQcText::report(const SimulationQcReport& q) {
    std::ostringstream s;
    // The earlier of the two last days, the same limit compare() integrates to.
    s << "simulation_qc: " << q.coarse_deck << " against " << q.fine_deck
      << " in the simulator, up to day "
      << UpscalingQcText::number(std::min(q.fine_end, q.coarse_end)) << '\n';
    s << "  totals and the 5 % water-cut day: coarse against fine; rates and pressures: time "
         "averages and the RMS of the difference over the fine RMS; good within 5 %, fair "
         "within 20 %, poor beyond\n";
    s << row("", "", "fine", "coarse", "error", "");
    for (const SimulationQcReport::Row& r : q.rows) {
        const bool rms = r.kind == SimulationQcReport::Kind::Rms;
        s << row(r.measure + (rms ? " (RMS)" : ""), r.unit, UpscalingQcText::number(r.fine),
                 UpscalingQcText::number(r.coarse), error_text(r),
                 grade_name(SimulationQcReport::grade(r.error)));
    }
    return s.str();
}

}  // namespace Durvex
