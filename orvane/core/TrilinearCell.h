#pragma once
#include <array>

#include "Point3.h"

namespace Orvane {

// The solid a simulator sees in a corner-point cell: the trilinear map of the unit cube onto
// the eight corners (c = di + 2 dj + 4 dk). Its Jacobian is at most quadratic along each axis,
// so the 2 x 2 x 2 Gauss rule integrates the volume and the first moments exactly, for planar
// and warped faces, twisted and collapsed cells alike.
class TrilinearCell {
  public:
    explicit TrilinearCell(const std::array<Point3, 8>& corners);

    // The signed volume; its sign follows the handedness of the corner order.
    double signed_volume() const { return volume_; }
    // The centre of mass; the mean of the corners where the Jacobian changes sign inside the
    // cell (a self-intersecting cell has no meaningful one) or the cell has no volume.
    Point3 centroid() const;

  private:
    std::array<Point3, 8> p_;
    double det_[8];  // the Jacobian at the Gauss points
    double volume_ = 0;
};

}  // namespace Orvane
