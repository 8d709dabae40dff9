#pragma once
#include "GridMapInfo.h"
#include "Point3.h"

namespace OrvaneApp {

// Takes grid coordinates to map coordinates as the grid file's MAPAXES asks: the grid's x along
// the axis from the origin to the second point, its y along the axis from the origin to the
// first point. Grids without MAPAXES, or whose GRIDUNIT says they are given in map coordinates
// already, are left where they are.
class MapAxes {
  public:
    MapAxes() = default;
    explicit MapAxes(const Orvane::GridMapInfo& info);

    bool identity() const { return identity_; }
    Orvane::Point3 to_map(const Orvane::Point3& p) const {
        return {x0_ + p.x * ex_x_ + p.y * ey_x_, y0_ + p.x * ex_y_ + p.y * ey_y_, p.z};
    }

  private:
    bool identity_ = true;
    double x0_ = 0, y0_ = 0;
    double ex_x_ = 1, ex_y_ = 0;  // the grid's x axis on the map
    double ey_x_ = 0, ey_y_ = 1;  // the grid's y axis on the map
};

}  // namespace OrvaneApp
