#pragma once
#include <memory>
#include <string>
#include <vector>

#include "LayerInfo.h"
#include "SGrid.h"

namespace Orvane {

// Builds a finer copy of a grid by splitting chosen cells along one axis. A split cell becomes
// extra + 1 cells: equal parts (proportional), or cells of a given thickness stacked from the
// top or from the base, the last one taking what remains. Along I and J, "top" is the high
// side of the axis and "base" the low side. Child cells inherit the cell's values and regions.
class SGridSubdivider {
  public:
    struct Split {
        int cell = 0;   // 0-based along the axis
        int extra = 0;  // cells added
        LayerInfo::LayeringStyle layering = LayerInfo::Proportional;
        double thickness = 0;  // of each new cell, unless proportional
    };

    struct Request {
        int axis = 2;  // 0 I, 1 J, 2 K
        std::vector<Split> splits;
        std::vector<std::string> properties;  // names to copy
        std::vector<std::string> regions;     // names to copy
        bool fault_blocks = false;
        bool copy_style = false;
        bool vertical_thickness = false;  // along K: thickness measured along Z, not the pillar
        bool percent_thickness = false;   // thickness as a percentage of the split cell
        bool measure_units = false;       // unit cell thickness from the new geometry
    };

    static constexpr int max_extra = 9998;

    // Empty when the request fits the grid, else what is wrong with it.
    static std::string check(const SGrid& source, const Request& request);
    // The subdivided grid named `name`, not registered. The request must have passed check().
    static std::unique_ptr<SGrid> subdivide(const SGrid& source, const std::string& name,
                                            const Request& request);
};

}  // namespace Orvane
