/*
 * Computes statistics of one property, or of a ratio of two, per K-layer and per flow unit.
 * execute checks its inputs, passes the grid's arrays to stats_ and stores the flow-unit and
 * stratigraphic numbers of the layers. The getters then convert what stats_ holds into the host's
 * list types, and compute_units_from_threshold regroups the layers from the same stored results.
 * That regrouping needs a successful execute first, which executed_ records.
 */
#include "FlowUnitStatsManager.h"

#include <cmath>
#include <limits>

#include "AveragingMethod.h"
#include "FlowUnitGrouping.h"
#include "Logger.h"
#include "SGrid.h"

namespace Durvex {

bool FlowUnitStatsManager::execute(Orvane::SGrid* grid, const Orvane::List<int>& flow_units,
                                   int property, Orvane::CopyCString region,
                                   Orvane::CopyCString method, bool vol_weighted, double power,
                                   int over_property) {
    // Results are cleared ahead of the checks, so a call that returns early leaves nothing of a
    // previous run to be read, and regrouping is refused until a later call succeeds.
    executed_ = false;
    stats_.clear();
    if (!grid) return false;
    const Orvane::GridProperty* values = grid->property(property);
    // A negative index means no ratio and leaves the pointer null without an error. The next test
    // therefore looks at the index as well, to tell this from a denominator that the grid lacks.
    const Orvane::GridProperty* over = over_property >= 0 ? grid->property(over_property) : nullptr;
    if (!values || (over_property >= 0 && !over)) {
        Orvane::Logger::error("Flow unit statistics: %1 has no property number %2\n", grid->name(),
                              !values ? property : over_property);
        return false;
    }
    const Orvane::Region* mask = nullptr;
    if (!region.empty() && region != "everywhere") {
        mask = grid->find_region(region);
        if (!mask) {
            Orvane::Logger::error("Flow unit statistics: %1 has no region %2\n", grid->name(),
                                  region);
            return false;
        }
    }
    const auto averaging = AveragingMethod::fromName(method, power);
    if (!averaging) {
        Orvane::Logger::error("Flow unit statistics: unknown method %1\n", method);
        return false;
    }
    const Orvane::SGridGeometry& g = grid->geometry();
    // The list is indexed by K-layer, so its length must equal nk: 9 numbers for 10 layers are
    // refused here, before any cell is read.
    if (int(flow_units.size()) != g.nk()) {
        Orvane::Logger::error("Flow unit statistics: %1 flow-unit numbers for %2 layers\n",
                              flow_units.size(), g.nk());
        return false;
    }

    // The cells are read in place from the grid's arrays, one layer per job.
    Durvex::LayerCells<float> cells;
    cells.values = values->values();
    cells.noData = values->no_data_value();
    if (vol_weighted) cells.weights = volumes_.volumes(g);
    if (over) {
        cells.denominators = over->values();
        cells.denominatorNoData = over->no_data_value();
    }
    if (mask) cells.mask = mask->cells();
    cells.active = grid->actnum();
    // Kept as a copy because compute_units_from_threshold needs these numbers later, when the
    // caller's list may have changed or gone.
    flow_units_.assign(flow_units.begin(), flow_units.end());
    if (!stats_.execute(cells, flow_units_, *averaging)) {
        Orvane::Logger::error("Flow unit statistics: the arrays of %1 do not match its cells\n",
                              grid->name());
        return false;
    }

    // Without an activity model all layers keep the number 0, so they count as one stratigraphic
    // unit and its limits split nothing.
    strat_units_.assign(size_t(g.nk()), 0);
    if (const Orvane::SGridActivityModel* model = grid->sgrid_activity_model())
        for (int k = 0; k < g.nk(); ++k) strat_units_[size_t(k)] = model->layer_index(k);
    executed_ = true;
    return true;
}

Orvane::GSData FlowUnitStatsManager::to_gsdata(const CellSetStats& s) {
    Orvane::GSData data;
    // Only the mean is turned into NaN for a set without a valid result; the other fields are
    // copied as they stand, so a reader should test the mean before using them.
    data.mean = s.valid ? s.mean : std::numeric_limits<double>::quiet_NaN();
    data.min = s.min;
    data.max = s.max;
    data.std_dev = s.stdDev;
    data.weight = s.sumWeights;
    data.count = long(s.count);
    return data;
}

Orvane::List<float> FlowUnitStatsManager::to_floats(const std::vector<double>& v) {
    return Orvane::List<float>(v.begin(), v.end());
}

Orvane::List<Orvane::GSData> FlowUnitStatsManager::getUnitAvrgList() const {
    Orvane::List<Orvane::GSData> list;
    for (const CellSetStats& s : stats_.layerStats()) list.push_back(to_gsdata(s));
    return list;
}

Orvane::List<Orvane::GSData> FlowUnitStatsManager::getFlowAvrgList() const {
    Orvane::List<Orvane::GSData> list;
    for (const CellSetStats& s : stats_.unitStats()) list.push_back(to_gsdata(s));
    return list;
}

Orvane::List<float> FlowUnitStatsManager::getStatsLayers() const {
    return to_floats(stats_.heterogeneity());
}

Orvane::List<float> FlowUnitStatsManager::getDeltas() const {
    return to_floats(stats_.deltas());
}

void FlowUnitStatsManager::getMinMax(float& min, float& max, int column) const {
    // Starting at 0 keeps both outputs defined even where the column gives no range.
    double lo = 0, hi = 0;
    stats_.minMax(column, lo, hi);
    min = float(lo);
    max = float(hi);
}

bool FlowUnitStatsManager::compute_units_from_threshold(float threshold, GuessMethod method,
                                                        Orvane::List<int>& units) const {
    // Emptied before the executed_ test, so a refused call does not hand back the caller's old
    // numbers.
    units.clear();
    if (!executed_) return false;
    return FlowUnitGrouping::compute_units_from_threshold(threshold, method, stats_.layerStats(),
                                                          flow_units_, strat_units_, units);
}

}  // namespace Durvex
