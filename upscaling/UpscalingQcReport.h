#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "CellSample.h"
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
    // Effective permeability of each whole grid along I, J, K (WholeGridFlow): pressure drop
    // between the inlet and outlet faces of the grid's active region, the other faces sealed.
    struct Flow {
        enum class Outcome {
            Compared,    // the fine model flows: the relative difference says how well
            NoFlow,      // neither model flows
            NoFineFlow,  // the coarse model flows where the fine one does not
        };
        std::array<double, 3> fine{}, coarse{};
        // Per axis, the figure at or below which a model carries no flow within the solve's
        // error: the solver's tolerance (its relative residual) times the fine model's mean
        // permeability along the axis. A figure below it is the solve's noise, and a relative
        // difference from it means nothing.
        std::array<double, 3> no_flow_below{};
        bool converged = true;  // every solve reached its tolerance
        // The coarse cells joined by given transmissibilities, not their permeability's.
        bool coarse_transmissibility = false;
        // Selected cells without a usable permeability, on each grid.
        std::size_t fine_impermeable = 0, coarse_impermeable = 0;

        Outcome outcome(std::size_t axis) const {
            if (fine[axis] > no_flow_below[axis]) return Outcome::Compared;
            return coarse[axis] > no_flow_below[axis] ? Outcome::NoFineFlow : Outcome::NoFlow;
        }
        // (coarse - fine) / fine where compared, NaN otherwise.
        double difference(std::size_t axis) const {
            return outcome(axis) == Outcome::Compared
                       ? relative_difference(fine[axis], coarse[axis])
                       : WeightedDistribution::nan;
        }
    };
    // The cells the check took: the active fine cells of the fine region and those of them the
    // mapper put into no coarse cell (they take no part), the active coarse cells of the coarse
    // region and those of them without a value (of any of the coarse properties).
    struct Coverage {
        int fine_ni = 0, fine_nj = 0, coarse_ni = 0, coarse_nj = 0;  // to name the cells
        std::size_t fine_active = 0, coarse_active = 0;
        Orvane::CellSample fine_unused, coarse_empty;

        std::size_t fine_used() const { return fine_active - fine_unused.count(); }
        bool complete() const { return fine_unused.empty() && coarse_empty.empty(); }
    };

    std::string fine_grid, coarse_grid, mapper, property_class;
    bool indicator = false;
    std::vector<Comparison> comparisons;  // one, or along I, J and K
    Coverage coverage;
    std::optional<Flow> flow;

    // (coarse - fine) / fine; NaN when fine is 0 or either is not finite.
    static double relative_difference(double fine, double coarse) {
        return fine != 0 ? (coarse - fine) / fine : WeightedDistribution::nan;
    }
};

}  // namespace Durvex
