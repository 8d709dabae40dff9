#pragma once
#include <vector>

#include "CellVolumeCache.h"
#include "GSData.h"
#include "GuessMethod.h"
#include "LayerStatistics.h"
#include "Strings.h"

namespace Orvane {
class SGrid;
}

namespace Durvex {

// The statistics of one flow-unit panel: per K-layer and per flow unit, over the cells of the
// region that hold a value (no-data and inactive cells skipped), of one property or of a ratio
// of two properties. Definitions: LayerStatistics and FlowUnitGrouping.
class FlowUnitStatsManager {
  public:
    using GuessMethod = Durvex::GuessMethod;

    // `flow_units` holds per K-layer, top first, its 1-based flow-unit number. `region` empty
    // or "everywhere" means every cell. `over_property` is the denominator's index for a ratio,
    // else -1. With `vol_weighted` every cell weighs its volume. False (results cleared, error
    // logged) for a missing grid, property, region or method, or a flow-unit list that does not
    // match the grid's layers. The power is taken as a double: a float would turn 0.3 into
    // 0.30000001.
    bool execute(Orvane::SGrid* grid, const Orvane::List<int>& flow_units, int property,
                 Orvane::CopyCString region, Orvane::CopyCString method, bool vol_weighted,
                 double power, int over_property);

    Orvane::List<Orvane::GSData> getUnitAvrgList() const;  // per layer: Layer Mean
    Orvane::List<Orvane::GSData> getFlowAvrgList() const;  // per flow unit: Flow Unit Mean
    // Per layer: Heterogeneity, worked out on the first request after execute.
    Orvane::List<float> getStatsLayers() const;
    Orvane::List<float> getDeltas() const;  // per layer: % Difference
    // Range of column 0..3 (Layer Mean, Flow Unit Mean, % Difference, Heterogeneity).
    void getMinMax(float& min, float& max, int column) const;

    // After execute: each layer's new 1-based flow-unit number by the criterion; flow units
    // never span two stratigraphic units. False for an unknown criterion or before execute.
    bool compute_units_from_threshold(float threshold, GuessMethod method,
                                      Orvane::List<int>& units) const;

  private:
    static Orvane::GSData to_gsdata(const CellSetStats& s);
    static Orvane::List<float> to_floats(const std::vector<double>& v);

    LayerStatistics stats_;
    CellVolumeCache volumes_;
    std::vector<int> flow_units_;
    std::vector<int> strat_units_;
    bool executed_ = false;
};

}  // namespace Durvex
