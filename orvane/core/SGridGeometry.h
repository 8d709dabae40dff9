#pragma once
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Point3.h"

namespace Orvane {

// Corner-point geometry: straight pillars between the columns and eight corner depths per
// cell, so that faults (corners of neighbouring cells at different depths) survive.
// Layout as in GRDECL files: pillars (ni+1)*(nj+1), each top x y z then bottom x y z;
// depths per cell in ZCORN order. K grows downwards (layer 0 is the top).
class SGridGeometry {
  public:
    SGridGeometry() = default;
    SGridGeometry(int ni, int nj, int nk);

    int ni() const { return ni_; }
    int nj() const { return nj_; }
    int nk() const { return nk_; }
    size_t cell_count() const { return size_t(ni_) * size_t(nj_) * size_t(nk_); }
    size_t cell_index(int i, int j, int k) const {
        return size_t(i) + size_t(ni_) * (size_t(j) + size_t(nj_) * size_t(k));
    }

    // The writable accessors give the geometry a new revision: see revision().
    std::vector<double>& coord() {
        revision_ = next_revision();
        return coord_;
    }
    const std::vector<double>& coord() const { return coord_; }
    std::vector<double>& zcorn() {
        revision_ = next_revision();
        return zcorn_;
    }
    const std::vector<double>& zcorn() const { return zcorn_; }
    // Changes whenever the corners may have changed, and no two geometries built or modified
    // apart share one (copies share it until either is modified), so a value derived from the
    // corners can be kept with the revision it was derived from. A write through a reference
    // kept from an earlier coord() or zcorn() is not seen.
    std::uint64_t revision() const { return revision_; }

    // Depth of corner c of cell (i, j, k); c = di + 2 dj + 4 dk with di, dj, dk in {0, 1}.
    size_t zcorn_index(int i, int j, int k, int c) const {
        const int di = c & 1, dj = (c >> 1) & 1, dk = (c >> 2) & 1;
        return size_t(2 * i + di) +
               size_t(2 * ni_) * (size_t(2 * j + dj) + size_t(2 * nj_) * size_t(2 * k + dk));
    }
    double corner_depth(int i, int j, int k, int c) const {
        return zcorn_[zcorn_index(i, j, k, c)];
    }
    // The corner's position on its pillar at that depth.
    Point3 corner(int i, int j, int k, int c) const;
    Point3 pillar_point(int pi, int pj, double z) const;
    std::array<Point3, 8> cell_corners(int i, int j, int k) const;
    // The centre of mass and the volume of the cell as a simulator sees it (TrilinearCell).
    Point3 cell_center(int i, int j, int k) const;
    double cell_volume(int i, int j, int k) const;
    // Mean vertical thickness of the cell.
    double cell_thickness(int i, int j, int k) const;

    // A regular box of cells of the given sizes, top at depth `top`.
    static SGridGeometry box(int ni, int nj, int nk, double dx, double dy, double dz,
                             double top = 0.0, double x0 = 0.0, double y0 = 0.0);

    // The bounding box of all corners.
    void bounds(Point3& lo, Point3& hi) const;

  private:
    int ni_ = 0, nj_ = 0, nk_ = 0;
    std::vector<double> coord_;
    std::vector<double> zcorn_;
    std::uint64_t revision_ = next_revision();

    static std::uint64_t next_revision();
};

// Inline: the mappers evaluate these for every cell of large grids.
inline Point3 SGridGeometry::pillar_point(int pi, int pj, double z) const {
    const double* p = &coord_[(size_t(pi) + size_t(ni_ + 1) * size_t(pj)) * 6];
    const Point3 top{p[0], p[1], p[2]}, bottom{p[3], p[4], p[5]};
    const double dz = bottom.z - top.z;
    if (std::abs(dz) < 1e-12) return {top.x, top.y, z};
    const double t = (z - top.z) / dz;
    return top + (bottom - top) * t;
}

inline Point3 SGridGeometry::corner(int i, int j, int k, int c) const {
    return pillar_point(i + (c & 1), j + ((c >> 1) & 1), corner_depth(i, j, k, c));
}

inline std::array<Point3, 8> SGridGeometry::cell_corners(int i, int j, int k) const {
    std::array<Point3, 8> p;
    for (int c = 0; c < 8; ++c) p[size_t(c)] = corner(i, j, k, c);
    return p;
}

}  // namespace Orvane
