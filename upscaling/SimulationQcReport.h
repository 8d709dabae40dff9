#pragma once
#include <cmath>
#include <string>
#include <vector>

namespace Durvex {

// Fine against coarse in the simulator: one row per measure, its value for each run and the
// coarse run's relative error.
struct SimulationQcReport {
    enum class Kind { Cumulative, Rms, Breakthrough };
    enum class Grade { Good, Fair, Poor, None };
    struct Row {
        std::string measure;  // "oil produced", "WBHP PROD1"
        std::string unit;
        Kind kind = Kind::Cumulative;
        // Cumulative: the totals; Rms: the time-averaged values; Breakthrough: the days (NaN when
        // the run never reached the water cut).
        double fine = NAN, coarse = NAN;
        // Coarse against fine, relative: signed for totals and days, the RMS difference over the
        // fine RMS for series; NaN when it cannot be told.
        double error = NAN;
    };

    // A compared series as each run wrote it, one value per step of the run's own times.
    struct Curve {
        std::string measure;  // as the row that compares it: "oil rate", "BHP PROD1"
        std::string unit;
        std::vector<double> fine, coarse;
    };

    std::string fine_deck, coarse_deck;
    double fine_end = 0, coarse_end = 0;     // the last day each run reached
    std::vector<std::string> wells_missing;  // wells of the fine run the coarse run lacks
    std::vector<Row> rows;
    std::vector<double> fine_time, coarse_time;  // days
    std::vector<Curve> curves;

    // Green within 5 %, amber within 20 %, red beyond: as the flow table is graded.
    static Grade grade(double error) {
        if (!std::isfinite(error)) return Grade::None;
        const double size = std::fabs(error);
        return size <= 0.05 ? Grade::Good : size <= 0.20 ? Grade::Fair : Grade::Poor;
    }
};

}  // namespace Durvex
