#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "CellSetStats.h"

namespace Durvex {

// How the within-unit heterogeneity falls as layers are grouped into more flow units: for
// every number of units n, the objective that the grouping by number of flow units
// (FlowUnitGrouping, criterion 0) minimises, starting from the layers: the minimum over the
// partitions of the layers into n contiguous units, none spanning two stratigraphic units, of
// sum over units of sum w (x - U)^2 (x a layer's mean, w its count of valid cells, U the
// unit's w-weighted mean).
//
// Feasible n run from the number of stratigraphic units to the number of layers with a value
// (plus one per stratigraphic unit without any), exactly the range that grouping accepts.
// Layers without a value take no part, as in the grouping. One dynamic programme per
// stratigraphic unit gives its optimum for every count of units at once; the units are then
// shared out between the stratigraphic units.
struct FlowUnitObjectiveCurve {
    std::size_t minUnits = 0;
    std::vector<double> objective;  // objective[i]: n = minUnits + i; non-increasing in n

    std::size_t maxUnits() const { return objective.empty() ? 0 : minUnits + objective.size() - 1; }

    // Layers with mismatched stratigraphic units give an empty curve.
    static FlowUnitObjectiveCurve compute(std::span<const CellSetStats> layers,
                                          std::span<const int> stratUnits);
};

}  // namespace Durvex
