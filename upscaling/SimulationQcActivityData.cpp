/*
 * Wraps a finished check report as a named grid activity and describes it in one line from the two
 * decks' file names, without folders, and the row count.
 */
#include "SimulationQcActivityData.h"

#include <filesystem>

namespace Durvex {

SimulationQcActivityData::SimulationQcActivityData(SimulationQcReport report)
    : Orvane::SGridActivityData(record_name), report_(std::move(report)) {}

std::string SimulationQcActivityData::description() const {
    namespace fs = std::filesystem;
    return fs::path(report_.coarse_deck).filename().string() + " against " +
           fs::path(report_.fine_deck).filename().string() + " in the simulator, " +
           std::to_string(report_.rows.size()) + " measures";
}

}  // namespace Durvex
