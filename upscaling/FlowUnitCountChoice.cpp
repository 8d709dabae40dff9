/*
 * Converts the manager's layer averages into the form the grouping works on, then either computes
 * the objective curve or groups the layers for one chosen count. Both public methods take their
 * input from layers, so the curve and the grouping rest on the same numbers.
 */
#include "FlowUnitCountChoice.h"

#include "FlowUnitGrouping.h"
#include "FlowUnitStatsManager.h"

namespace Durvex {

std::vector<CellSetStats> FlowUnitCountChoice::layers(const FlowUnitStatsManager& manager,
                                                      const std::vector<int>& strat_units) {
    const auto list = manager.getUnitAvrgList();
    std::vector<CellSetStats> layers;
    // An empty result stands for missing statistics and also for a layer count that does not match
    // strat_units, as when the statistics belong to another layering.
    if (list.empty() || (!strat_units.empty() && list.size() != strat_units.size())) return layers;
    layers.reserve(list.size());
    for (const Orvane::GSData& d : list) {
        CellSetStats s;
        // A negative count would turn into a huge number in the unsigned conversion, so it becomes
        // 0.
        s.count = d.count > 0 ? std::size_t(d.count) : 0;
        s.valid = d.has_value();
        s.mean = d.mean;
        s.sumWeights = d.weight;
        layers.push_back(s);
    }
    return layers;
}

FlowUnitObjectiveCurve FlowUnitCountChoice::objective(const FlowUnitStatsManager& manager,
                                                      const std::vector<int>& strat_units) {
    return FlowUnitObjectiveCurve::compute(layers(manager, strat_units), strat_units);
}

bool FlowUnitCountChoice::units(const FlowUnitStatsManager& manager,
                                const std::vector<int>& strat_units, int count,
                                Orvane::List<int>& units) {
    units.clear();
    const std::vector<CellSetStats> stats = layers(manager, strat_units);
    if (stats.empty()) return false;
    // Grouping into a local list keeps units empty when the grouping fails.
    std::vector<int> result;
    if (!FlowUnitGrouping::compute_units_from_threshold(
            double(count), GuessMethod::NumberOfFlowUnits, stats, {}, strat_units, result))
        return false;
    units.assign(result.begin(), result.end());
    return true;
}

}  // namespace Durvex
