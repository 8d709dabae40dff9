#pragma once

namespace Durvex {

// The host command "simulation_qc" ("orvane simulation_qc fine_deck "F.DATA" coarse_deck
// "C.DATA""): runs the simulator on both decks, each copied with the summary vectors the check
// needs into a temporary folder that is removed afterwards, compares the runs
// (SimulationComparison) and prints the table. "orvane on SGrid COARSE simulation_qc
// [coarse_deck "C.DATA"]" checks a coarse grid: the fine deck is the one its fine grid was read
// from, the coarse deck the one export_deck last wrote for it unless named; the report is kept
// on the grid (SimulationQcActivityData) for the Upscaling QC window. Cancel kills the running
// simulator; the model and the user's files never change.
class SimulationQcVerb {
  public:
    static void register_verb();
};

}  // namespace Durvex
