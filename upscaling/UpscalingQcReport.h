#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "WeightedDistribution.h"

namespace Durvex {

// What an upscaling quality check found: how a fine property and its coarse counterpart compare,
// volume-weighted, over the whole model, layer by layer and, for permeability, in flow.
struct UpscalingQcReport {
    // Per coarse layer, top first; NaN where a layer holds no value.
    struct ProfileSeries {
        std::string name;  // "mean", or "code 2" for an indicator's code fraction
        std::vector<double> fine, coarse;
    };
    struct CodeShare {
        double code = 0;
        double fine = 0, coarse = 0;  // volume fractions
    };
    // One fine property against its coarse counterpart.
    struct Comparison {
        std::string fine_property, coarse_property;
        WeightedDistribution::Summary fine, coarse;
        std::vector<CodeShare> codes;  // indicator only, ascending by code
        // Volume fractions in equal bins over [histogram_lo, histogram_hi] of both sides (bins of
        // log10 values when histogram_log: permeability spanning a decade or more).
        double histogram_lo = 0, histogram_hi = 0;
        bool histogram_log = false;
        std::vector<double> fine_histogram, coarse_histogram;
        std::vector<ProfileSeries> profile;
    };
    // Effective permeability of each whole grid along I, J, K: pressure drop between opposite
    // faces, the other faces sealed.
    struct Flow {
        std::array<double, 3> fine{}, coarse{};
        bool converged = true;  // every solve reached its tolerance
        // Selected cells without a usable permeability, on each grid.
        std::size_t fine_impermeable = 0, coarse_impermeable = 0;
    };

    std::string fine_grid, coarse_grid, mapper, property_class;
    bool indicator = false;
    std::vector<Comparison> comparisons;  // one, or along I, J and K
    std::optional<Flow> flow;

    // (coarse - fine) / fine; NaN when fine is 0 or either is not finite.
    static double relative_difference(double fine, double coarse) {
        return fine != 0 ? (coarse - fine) / fine : WeightedDistribution::nan;
    }
};

}  // namespace Durvex
