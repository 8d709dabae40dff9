#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SGrid.h"

namespace Orvane {

// Builds a coarser copy of a grid by merging runs of cells along one axis into one cell each.
// The node planes at group bounds are kept: along K a merged cell takes the top depths of its
// group's first layer and the bottom depths of its last; along I or J the pillars inside a
// group are dropped and the merged cell takes the corner depths of the group's outer faces.
class SGridMerger {
  public:
    enum RegionMode { AnyCell = 0, CellPercentile = 1, VolumePercentile = 2, MostFrequent = 3 };

    struct Request {
        int axis = 2;                             // 0 I, 1 J, 2 K
        std::vector<std::pair<int, int>> groups;  // 0-based first and last cell, ascending
        // Per group, the source cell along the axis whose property values the merged cell
        // takes; empty: no property is copied.
        std::vector<int> kept;
        std::vector<std::string> properties;  // names to copy
        std::vector<std::string> regions;     // names to copy
        RegionMode region_mode = AnyCell;
        double percentile = 0;      // for the two percentile modes, 0 to 100
        bool fault_blocks = false;  // one region per fault block of the new grid
        bool copy_style = false;
        bool measure_units = false;  // unit cell thickness from the new geometry
    };

    // Empty when the request fits the grid, else what is wrong with it.
    static std::string check(const SGrid& source, const Request& request);

    // The merged grid named `name`, not registered. The request must have passed check().
    static std::unique_ptr<SGrid> merge(const SGrid& source, const std::string& name,
                                        const Request& request);
};

}  // namespace Orvane
