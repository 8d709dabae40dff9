#pragma once
#include "Point3.h"

namespace Orvane {

class SGridGeometry;

// Grid coordinates of space points: the cell holding a point, as normalised u, v, w in
// [0, 1] at that cell's centre.
class Cage3d {
  public:
    explicit Cage3d(const SGridGeometry& geometry) : geometry_(geometry) {}
    // False when no cell holds the point.
    bool xyz2index(const Point3& point, double& u, double& v, double& w) const;
    // The cell holding the point; false when none.
    bool find_cell(const Point3& point, int& i, int& j, int& k) const;

  private:
    const SGridGeometry& geometry_;
};

// True when `point` lies inside the hexahedral cell (i, j, k), faces split in triangles.
bool cell_contains(const SGridGeometry& geometry, int i, int j, int k, const Point3& point);

}  // namespace Orvane
