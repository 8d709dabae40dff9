#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "Point3.h"

namespace Orvane {
class SGrid;
class SGridGeometry;
}  // namespace Orvane

namespace OrvaneApp {

class MapAxes;

// The faces of a set of cells that can be seen from outside the set: the faces on the set's
// border and, inside it, the faces across which two cells do not meet corner to corner (faults).
// Corners are in map coordinates with z upwards (minus the depth), less an origin, as floats
// ready to draw; each face keeps the linear index of its cell.
class GridSurface {
  public:
    enum class Cells { Active, Inactive };
    // Cells i, j, k with lo[a] <= index <= hi[a] along each axis (0-based, clamped to the
    // grid); all of them by default.
    struct Range {
        std::array<int, 3> lo{0, 0, 0};
        std::array<int, 3> hi{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                              std::numeric_limits<int>::max()};
    };

    GridSurface() = default;
    GridSurface(const Orvane::SGrid& grid, const MapAxes& axes, const Range& range, Cells cells,
                const Orvane::Point3& origin);

    size_t face_count() const { return cells_.size(); }
    // Four corners per face, x y z each, in order around the face.
    const std::vector<float>& corners() const { return corners_; }
    const std::vector<std::uint32_t>& face_cells() const { return cells_; }
    // The cell whose face the ray from `from` along `direction` meets first, with z of the
    // corners scaled by `z_scale` as drawn; -1 when it meets none. `hit` receives the point.
    long pick(const Orvane::Point3& from, const Orvane::Point3& direction, double z_scale,
              Orvane::Point3* hit = nullptr) const;

    // Whether the high face of cell a along `axis` and the low face of the next cell b differ:
    // the two do not meet corner to corner, a fault.
    static bool faces_differ(const Orvane::SGridGeometry& g, const int a[3], const int b[3],
                             int axis);
    // The box of the active cells' corners in map coordinates, z upwards: what a view frames
    // (all zero without active cells).
    static void map_bounds(const Orvane::SGrid& grid, const MapAxes& axes, Orvane::Point3& lo,
                           Orvane::Point3& hi);

  private:
    std::vector<float> corners_;
    std::vector<std::uint32_t> cells_;
};

}  // namespace OrvaneApp
