#pragma once
#include <array>
#include <span>
#include <string>
#include <vector>

#include "CellMapping.h"
#include "CoarseValues.h"
#include "UpscaleRequest.h"

namespace Durvex {

// Computes the coarse properties of a checked request and writes them onto the coarse grid.
// Everything is computed first; the properties (and the problem region) are then created or
// replaced together, so a refusal leaves the coarse grid as it was. Coarse cells are computed
// independently, on several threads; the result does not depend on their number.
//
// Coarse values: Scalar methods average the prepared fine values of the coarse cell, weighted by
// cell volume and the product of the weight properties when asked. Directional and flow-based
// methods work on the coarse cell's lattice (CoarseCellLattice). CardwellParson writes the
// midpoint (lower + upper) / 2 of the two bounds, SymCardwellParson their geometric mean.
// A coarse cell without a value gets the property's no-data value. The streamed methods take
// the one pass of StreamedUpscaler, the others the per-coarse-cell lists of fine cells.
class PropertyUpscaler {
  public:
    // False, with an error, when the mapping fails.
    static bool run(const UpscaleRequest& request);

    // The problem region's name for a coarse property.
    static std::string problem_region_name(const std::string& coarse_property);

    // The coarse values, by the quickest path; false, with an error, when the mapping fails.
    static bool compute(const UpscaleRequest& request, CoarseValues& out, std::string& error);
    // The coarse values from the lists of fine cells of each coarse cell, for every method.
    static bool compute_with_lists(const UpscaleRequest& request, CoarseValues& out,
                                   std::string& error);

  private:
    // fine_values: per fine property of the request, its prepared values (shared when the
    // same property is given twice).
    static void average_lists(const UpscaleRequest& r, const CellMapping& mapping,
                              const std::vector<std::span<const double>>& fine_values,
                              const std::vector<unsigned char>& fallback, CoarseValues& out);
    // With `stays_active`, the coarse region's cells take it as their activity.
    static void write(const UpscaleRequest& r, const CoarseValues& out,
                      const std::vector<unsigned char>* stays_active);
    // Says which fine cells hold negative values and what the rules do with them.
    static void report_negative_values(const UpscaleRequest& r);
};

}  // namespace Durvex
