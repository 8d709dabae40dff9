#pragma once
#include <string>
#include <vector>

#include "AxisCellMap.h"
#include "FaultBlockFinder.h"
#include "SGrid.h"

namespace Orvane {

class AxisCellMap;

// What a grid made from another one (merged or subdivided) takes over besides its cell
// arrays: display styles, stratigraphic units with their new layer counts, fault-block regions
// of its own geometry, and the lineage of its cells.
class DerivedGridAttributes {
  public:
    // The grid's style attributes and colour map, except the painted sections ("*sections"),
    // whose cell indices belong to the source grid.
    static void copy_style(const Style& source, Style& target);

    // The named properties of `source` on `target`, their values re-indexed by `gather`, with
    // their class, no-data value and, with `with_style`, their style.
    static void copy_properties(const SGrid& source, SGrid& target,
                                const std::vector<std::string>& names, const AxisGather& gather,
                                bool with_style);

    // Units (and the zonation) of `source` for `target`, whose layer k comes from source layer
    // `source_k_of[k]`. With `measure`, each unit's cell thickness is the mean thickness of
    // its new cells; otherwise the nominal thickness keeps the unit's total thickness.
    static void carry_units(const SGrid& source, SGrid& target, const std::vector<int>& source_k_of,
                            bool measure);

    // The lineage of `target`, made from `source` along `map`'s axis: merged when the source
    // is the map's fine side, subdivided when it is its coarse side.
    static void carry_lineage(const SGrid& source, SGrid& target, const AxisCellMap& map,
                              bool source_is_fine);
    // "fault_block_1", "fault_block_2", ...: the region names of the blocks, in block order.
    static std::vector<std::string> fault_block_names(const FaultBlockFinder& blocks);
    // Adds one region per fault block of `blocks`, found on the target's geometry.
    static void add_fault_block_regions(SGrid& target, const FaultBlockFinder& blocks);
};

}  // namespace Orvane
