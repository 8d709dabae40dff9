/*
 * Turns layer means and flow-unit numbers into drawable geometry: one pass over the layers
 * collects value runs, unit spans and stratigraphic boundaries, then a pass over the finished
 * spans derives the step line of unit means.
 */
#include "LayerProfile.h"

#include <cmath>
#include <cstddef>

namespace Durvex {

bool LayerProfile::build(std::span<const double> layerMeans, std::span<const int> flowUnits,
                         std::span<const double> unitMeans, std::span<const int> stratUnits,
                         LayerProfile& profile) {
    profile = LayerProfile();
    const std::size_t n = layerMeans.size();
    if (flowUnits.size() != n || (!stratUnits.empty() && stratUnits.size() != n)) return false;
    // Checked before anything is filled, so a failed build leaves the profile empty.
    for (int u : flowUnits)
        if (u < 1) return false;

    bool inRun = false;
    for (std::size_t l = 0; l < n; ++l) {
        const int layer = int(l) + 1;
        if (std::isfinite(layerMeans[l])) {
            if (!inRun) profile.layerRuns.emplace_back();
            profile.layerRuns.back().push_back({layer, flowUnits[l], layerMeans[l]});
            inRun = true;
        } else {
            inRun = false;
        }
        // A unit number that returns after a different one opens a second span. Layers 1 to 3 in
        // one unit give depths 0.5 to 3.5.
        if (l == 0 || flowUnits[l] != flowUnits[l - 1]) {
            const std::size_t u = std::size_t(flowUnits[l]) - 1;
            // A number beyond unitMeans gets NaN, which breaks the step line.
            const double mean = u < unitMeans.size() ? unitMeans[u] : std::nan("");
            profile.units.push_back({flowUnits[l], layer - 0.5, layer + 0.5, mean});
        } else {
            profile.units.back().bottom = layer + 0.5;
        }
        if (l > 0 && !stratUnits.empty() && stratUnits[l] != stratUnits[l - 1])
            profile.stratBoundaries.push_back({layer - 0.5, stratUnits[l]});
    }

    inRun = false;
    for (const UnitSpan& unit : profile.units) {
        if (!std::isfinite(unit.mean)) {
            inRun = false;
            continue;
        }
        if (!inRun) profile.unitSteps.emplace_back();
        auto& step = profile.unitSteps.back();
        // The next span's top equals this bottom, so joining the points draws the horizontal step.
        step.push_back({unit.mean, unit.top});
        step.push_back({unit.mean, unit.bottom});
        inRun = true;
    }
    return true;
}

}  // namespace Durvex
