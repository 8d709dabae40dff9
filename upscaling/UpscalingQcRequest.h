#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"

namespace Orvane {
class SGrid;
class GridProperty;
}  // namespace Orvane

namespace Durvex {

// One upscaling_qc command, read and checked in full before anything is computed:
//   orvane on SGrid FINE upscaling_qc coarse COARSE fine_property P coarse_property Q
// or, for permeability along I, J and K, fine_Perm_I / _J / _K and coarse_Perm_I / _J / _K;
// fine_region_name and coarse_region_name as the upscaling commands take them ("everywhere" by
// default), and optionally the mapper, which otherwise is the one recorded with the coarse
// property (along I for permeability) by the upscale command that made it, or without a record
// the one the upscaling would use: parametric when the coarse grid carries an upgridding record
// of the fine one, geometric otherwise. Each fine property and its coarse counterpart must be of
// the same class, and the three-name form needs permeability.
struct UpscalingQcRequest {
    Orvane::SGrid* fine = nullptr;
    Orvane::SGrid* coarse = nullptr;
    std::vector<unsigned char> fine_mask, coarse_mask;  // regions and active cells
    std::vector<const Orvane::GridProperty*> fine_properties, coarse_properties;  // 1 or 3
    // The coarse transmissibilities, or none.
    std::optional<std::array<const Orvane::GridProperty*, 3>> coarse_transmissibility;
    std::string property_class;
    std::string mapper;

    // False, with an error naming the verb and the faulty option, object or value.
    static bool read(const Orvane::Command& command, UpscalingQcRequest& request);

    static std::string verb() { return "upscaling_qc"; }
    bool is_indicator() const;
    bool is_permeability() const;
    // The mapper the upscaling uses by default between the two grids.
    static std::string default_mapper(const Orvane::SGrid& fine, const Orvane::SGrid& coarse);
};

}  // namespace Durvex
