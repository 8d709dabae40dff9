#include "MapAxes.h"

#include <cmath>

namespace OrvaneApp {

MapAxes::MapAxes(const Orvane::GridMapInfo& info) {
    const auto& a = info.map_axes;
    const bool in_map_units = info.grid_unit.size() >= 2 && info.grid_unit[1] == "MAP";
    if (a.size() != 6 || in_map_units) return;
    const double yx = a[0] - a[2], yy = a[1] - a[3], xx = a[4] - a[2], xy = a[5] - a[3];
    const double ly = std::hypot(yx, yy), lx = std::hypot(xx, xy);
    // Axes of no length give no direction: such a grid stays in its own coordinates.
    if (!(lx > 0) || !(ly > 0)) return;
    identity_ = false;
    x0_ = a[2];
    y0_ = a[3];
    ex_x_ = xx / lx;
    ex_y_ = xy / lx;
    ey_x_ = yx / ly;
    ey_y_ = yy / ly;
}

}  // namespace OrvaneApp
