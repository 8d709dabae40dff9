#pragma once

#include <span>
#include <vector>

#include "CellSetStats.h"
#include "GuessMethod.h"

namespace Durvex {

// Automatic grouping of K-layers into flow units.
//
// Atoms. Grouping starts from the current flow units (currentUnits, one number per layer; empty
// means every layer is its own unit) split at stratigraphic-unit boundaries (stratUnits, one index
// per layer; empty means a single stratigraphic unit). An atom is a maximal run of adjacent layers
// with the same current unit and the same stratigraphic unit. Atoms are never split, and a new
// flow unit always starts at a stratigraphic-unit boundary, so no flow unit spans two of them.
//
// Atom mean x and weight w: w is the number of cells of the atom's layers with a valid mean, x
// the cell-count weighted mean of those layer means (for an unweighted arithmetic average, the
// mean over the atom's cells). An atom without such a layer has no value: it takes no part in
// the criteria and joins the unit above it in its stratigraphic unit, or, at the top of a
// stratigraphic unit, the first unit below it there; a stratigraphic unit without any value
// becomes one flow unit.
//
// Criteria, for the threshold v (atoms with a value taken top down; "the unit" is the unit being
// built, whose mean U is the weighted mean of the x of its atoms):
// 0 NumberOfFlowUnits: v is rounded to an integer n >= 1. The partition of the atoms into n
//   contiguous units minimising sum over units of sum w (x - U)^2, computed exactly by dynamic
//   programming. Each stratigraphic unit needs at least one flow unit, and a unit holds at least
//   one atom: n is raised to the number of stratigraphic units, and capped at the number of
//   atoms (with a value, plus one per stratigraphic unit without any).
// 1 DeviationFromMean: a new unit starts when |x - U| > v.
// 2 DeviationFromMeanPercent: a new unit starts when 100 |x - U| / |U| > v (U = 0: when x != 0).
// 3 MaximumDifferencePercent: a new unit starts when 100 |x - p| / |p| > v, p being the mean of
//   the previous atom with a value (p = 0: when x != 0).
// 4 MaximumThreshold: each run of adjacent atoms with x < v becomes one unit; an atom with
//   x >= v stays a unit on its own.
// 5 MinimumThreshold: each run of adjacent atoms with x > v becomes one unit; an atom with
//   x <= v stays a unit on its own.
// The result gives each layer its 1-based flow-unit number, numbered top down.
class FlowUnitGrouping {
  public:
    // Returns false (units cleared) for mismatched sizes, an unknown criterion, or criterion 0
    // with n < 1.
    static bool compute_units_from_threshold(double threshold, GuessMethod method,
                                             std::span<const CellSetStats> layers,
                                             std::span<const int> currentUnits,
                                             std::span<const int> stratUnits,
                                             std::vector<int>& units);
};

}  // namespace Durvex
