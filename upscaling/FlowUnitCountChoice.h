#pragma once
#include <vector>

#include "FlowUnitObjectiveCurve.h"
#include "Strings.h"

namespace Durvex {

class FlowUnitStatsManager;

// Choosing how many flow units to make from one panel's layer statistics: the objective of the
// grouping by number of flow units for every number of units, and the grouping itself for a
// chosen number, both starting from the layers (every layer its own unit), so that any number
// up to the number of layers can be picked. `strat_units` holds, per layer, its stratigraphic
// unit (empty: one unit).
class FlowUnitCountChoice {
  public:
    // An empty curve before the manager has statistics for every layer of `strat_units`.
    static FlowUnitObjectiveCurve objective(const FlowUnitStatsManager& manager,
                                            const std::vector<int>& strat_units);
    // Each layer's 1-based flow-unit number for `count` units (raised or capped to the
    // feasible range as the grouping does); false, `units` empty, without statistics.
    static bool units(const FlowUnitStatsManager& manager, const std::vector<int>& strat_units,
                      int count, Orvane::List<int>& units);

  private:
    static std::vector<CellSetStats> layers(const FlowUnitStatsManager& manager,
                                            const std::vector<int>& strat_units);
};

}  // namespace Durvex
