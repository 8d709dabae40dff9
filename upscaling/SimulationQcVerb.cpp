/*
 * Runs a coarse and a fine deck in the simulator and reports how well they agree. Called on a
 * grid, the command finds the fine deck through the grid's lineage; called without one, it takes
 * both decks as options. Each deck is copied into a temporary folder and run there, then the two
 * summaries are compared, the result is logged and, for a grid, stored on it. Any failure along
 * the way ends the command before something is stored.
 */
#include "SimulationQcVerb.h"

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <set>

#include "CommandLib.h"
#include "GridVerbArgs.h"
#include "Logger.h"
#include "PercentageJobTracer.h"
#include "SGrid.h"
#include "SimulationComparison.h"
#include "SimulationDeckCopy.h"
#include "SimulationQcActivityData.h"
#include "SimulationQcText.h"
#include "SimulatorRun.h"

namespace Durvex {

namespace fs = std::filesystem;

namespace {

const char* const kVerb = "simulation_qc";

// Progress steps of each run: the fine run takes the longer share.
constexpr std::int64_t kCoarseSteps = 100, kFineSteps = 900;

// On a coarse grid: the deck its fine grid was read from, and the deck written for it unless
// one is named.
bool grid_decks(const Orvane::GridVerbArgs& args, const Orvane::SGrid& grid, std::string decks[2]) {
    Orvane::GridPlanes planes;
    // A grid that has a source deck of its own was itself read from a deck, so it is not a coarse
    // grid to be checked against one.
    if (!grid.source_deck().empty())
        return args.fail(grid.name() + " was read from " + grid.source_deck() +
                         ": check a coarse grid made from it");
    if (!Orvane::CellLineage::source_deck(grid, decks[0], planes))
        return args.fail("the fine deck of " + grid.name() +
                         " is not known: it was not made from a grid read from a simulation "
                         "deck (a .DATA file given to import_grdecl)");
    // A deck named in the command wins over the one recorded on the grid; either may turn out
    // empty, which is tested next.
    decks[1] = args.options().has("coarse_deck") ? args.options().text("coarse_deck")
                                                 : grid.exported_deck();
    if (decks[1].empty())
        return args.fail("no deck was written for " + grid.name() +
                         " (export_deck writes one; coarse_deck names another)");
    return true;
}

bool run(const Orvane::Command& command) {
    const bool on_grid = !command.object_type.empty();
    // On a grid `fine_deck` is not among the option names, since the lineage supplies it.
    Orvane::GridVerbArgs args(kVerb, on_grid ? std::set<std::string>{"coarse_deck"}
                                             : std::set<std::string>{"fine_deck", "coarse_deck"});
    if (!args.parse(command)) return false;
    std::string decks[2];  // fine, coarse
    Orvane::SGrid* grid = on_grid ? args.target_grid(command) : nullptr;
    if (on_grid ? !grid || !grid_decks(args, *grid, decks)
                : !args.options().require_text("fine_deck", decks[0]) ||
                      !args.options().require_text("coarse_deck", decks[1]))
        return false;
    // Both decks and the simulator are checked before any work starts, so that a missing fine deck
    // does not surface only after the coarse run.
    for (const std::string& d : decks)
        if (!fs::is_regular_file(d)) return args.fail("cannot read the deck " + d);
    if (SimulatorRun::program().empty())
        return args.fail(
            "the simulator flow is not installed (Debian's package libopm-simulators-bin "
            "provides it)");

    // The folder and the runs' output in it are deleted when `work` goes out of scope, so whatever
    // is needed later has to be in `runs` by then.
    QTemporaryDir work(QDir::tempPath() + "/durvex_simulation_qc_XXXXXX");
    if (!work.isValid())
        return args.fail("cannot make a temporary folder: " + work.errorString().toStdString());
    Orvane::PercentageJobTracer job("Running " + fs::path(decks[1]).filename().string() + " and " +
                                        fs::path(decks[0]).filename().string() +
                                        " in the simulator",
                                    kCoarseSteps + kFineSteps);
    // The coarse run first: it is short and a deck it refuses stops the check early.
    Orvane::SummaryData runs[2];
    // Where the current run's share of the progress starts: the coarse run has 0 to 100 and the
    // fine run 100 to 1000.
    std::int64_t first = 0;
    // `side` indexes both `decks` and `runs`: 1 is coarse, 0 is fine.
    for (int side : {1, 0}) {
        // A folder for each run keeps two decks with the same file name from overwriting each
        // other.
        const fs::path folder = fs::path(work.path().toStdString()) / (side ? "coarse" : "fine");
        const fs::path copy = folder / fs::path(decks[side]).filename();
        std::string error;
        std::error_code ec;
        fs::create_directory(folder, ec);
        if (ec) return args.fail("cannot make the folder " + folder.string());
        const std::int64_t steps = side ? kCoarseSteps : kFineSteps;
        // The simulator starts only if the copy was written; whichever step fails leaves its
        // reason in `error`.
        if (!SimulationDeckCopy::write(decks[side], copy.string(), error) ||
            !SimulatorRun::run(copy.string(), folder.string(), job, first, steps, runs[side],
                               error))
            return args.fail(error);
        first += steps;
    }

    SimulationQcReport report;
    report.fine_deck = decks[0];
    report.coarse_deck = decks[1];
    std::string error;
    if (!SimulationComparison::compare(runs[0], runs[1], report, error)) return args.fail(error);
    // With ends on day 3650 and day 3600, the totals and averages cover 3600 days.
    if (report.fine_end != report.coarse_end)
        Orvane::Logger::warning(
            "%1: the fine run ends at day %2 and the coarse run at day %3; both are compared up "
            "to the earlier\n",
            kVerb, report.fine_end, report.coarse_end);
    if (!report.wells_missing.empty()) {
        std::string names;
        for (const std::string& w : report.wells_missing) names += (names.empty() ? "" : ", ") + w;
        Orvane::Logger::warning("%1: %2 wells of the fine run are not in the coarse run: %3\n",
                                kVerb, report.wells_missing.size(), names);
    }
    // Has to come before the next step, which moves the report away. Without a grid this text is
    // the command's only result.
    Orvane::Logger::info("%1", SimulationQcText::report(report));
    if (grid) grid->add_activity(std::make_unique<SimulationQcActivityData>(std::move(report)));
    return true;
}

}  // namespace

void SimulationQcVerb::register_verb() {
    Orvane::CommandLib::instance()->register_verb(kVerb, run);
}

}  // namespace Durvex
