#pragma once
#include <string>
#include <vector>

namespace Orvane {

// Where a grid lies on the map, as grid files give it: MAPUNITS, MAPAXES, GRIDUNIT and
// GDORIENT. Kept on the grid unchanged so that an exported model lands where it came from.
struct GridMapInfo {
    std::string map_units;                 // MAPUNITS, e.g. "METRES"; empty when not given
    std::vector<double> map_axes;          // MAPAXES: X1 Y1 X0 Y0 X2 Y2, empty when not given
    std::vector<std::string> grid_unit;    // GRIDUNIT items ("METRES", "MAP"), as given
    std::vector<std::string> orientation;  // GDORIENT items ("INC" "INC" "INC" "DOWN" "RIGHT")

    bool empty() const {
        return map_units.empty() && map_axes.empty() && grid_unit.empty() && orientation.empty();
    }
    bool operator==(const GridMapInfo&) const = default;
};

}  // namespace Orvane
