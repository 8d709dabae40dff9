/*
 * Finds the runs of equal flow-unit numbers in a layer list, then writes the runs of two or more
 * layers as merge sections or as coarsening modifications. Both forms start from the result of
 * units, so they describe the same merge.
 */
#include "FlowUnitSections.h"

#include "GridCoarseningData.h"
#include "PercentageJobTracer.h"

namespace Durvex {

std::vector<FlowUnitSections::Unit> FlowUnitSections::units(const std::vector<int>& flow_units) {
    std::vector<Unit> units;
    // A change of number starts a new unit: 1 1 2 3 3 gives (first 0, size 2), (2, 1) and (3, 2).
    // text makes "0+1+3+4" of it, and coarsening records layers 1 to 2 and 4 to 5.
    for (size_t k = 0; k < flow_units.size(); ++k)
        if (k == 0 || flow_units[k] != flow_units[k - 1])
            units.push_back({int(k), 1});
        else
            ++units.back().size;
    return units;
}

bool FlowUnitSections::text(const std::vector<Unit>& units, std::string& text,
                            Orvane::PercentageJobTracer* progress) {
    text.clear();
    for (size_t u = 0; u < units.size(); ++u) {
        // Reported before the one-layer units are skipped, so the progress reaches the number of
        // units.
        if (progress && !progress->set_progress(int64_t(u + 1))) return false;
        const Unit& unit = units[u];
        if (unit.size <= 1) continue;
        if (!text.empty()) text += "+";
        text += std::to_string(unit.first) + "+" + std::to_string(unit.first + unit.size - 1);
    }
    return true;
}

std::unique_ptr<Orvane::GridCoarseningData> FlowUnitSections::coarsening(
    const std::vector<Unit>& units) {
    auto data = std::make_unique<Orvane::GridCoarseningData>();
    for (const Unit& unit : units)
        if (unit.size > 1)
            data->add_modification(2, unit.first + 1, unit.first + unit.size, unit.size);
    return data;
}

}  // namespace Durvex
