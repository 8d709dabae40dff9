/*
 * Turns the cells of a grid into a list of four-cornered faces, leaving out those hidden between
 * two shown cells that meet exactly. The constructor fills two parallel arrays: twelve floats per
 * face in corners_ and the face's cell index in cells_. pick() relies on that pairing to turn a
 * ray hit back into a cell. Heights point up in the results, while the grid's depths point down.
 * map_bounds() goes through the grid on its own and needs no surface.
 */
#include "GridSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "MapAxes.h"
#include "SGrid.h"

using namespace Orvane;

namespace OrvaneApp {

namespace {

// The corners of the low (0) and high (1) face of a cell along each axis, in order around it.
constexpr int face_corners[3][2][4] = {
    {{0, 2, 6, 4}, {1, 3, 7, 5}}, {{0, 1, 5, 4}, {2, 3, 7, 6}}, {{0, 1, 3, 2}, {4, 5, 7, 6}}};

Point3 cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Point3& a, const Point3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Distance along the ray to the triangle, or a negative number when the ray misses it.
double ray_triangle(const Point3& from, const Point3& dir, const Point3& p0, const Point3& p1,
                    const Point3& p2) {
    const Point3 e1 = p1 - p0, e2 = p2 - p0;
    const Point3 h = cross(dir, e2);
    const double det = dot(e1, h);
    // Near zero the ray runs parallel to the triangle, or the triangle has no area, as in a
    // pinched cell. The sign is not tested, so both sides can be hit.
    if (std::abs(det) < 1e-20) return -1;
    const Point3 s = from - p0;
    const double u = dot(s, h) / det;
    if (u < 0 || u > 1) return -1;
    const Point3 q = cross(s, e1);
    const double v = dot(dir, q) / det;
    // u and v are the weights of p1 and p2. With u = 0.7 and v = 0.5 each passes alone, but the
    // sum of 1.2 lies outside.
    if (v < 0 || u + v > 1) return -1;
    // Measured in lengths of dir, and negative when the triangle lies behind the start.
    return dot(e2, q) / det;
}

}  // namespace

GridSurface::GridSurface(const SGrid& grid, const MapAxes& axes, const Range& range, Cells cells,
                         const Point3& origin) {
    const SGridGeometry& g = grid.geometry();
    const int n[3] = {g.ni(), g.nj(), g.nk()};
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        // The range is cut to the grid; if nothing remains along some axis, the surface stays
        // without faces.
        lo[a] = std::max(0, range.lo[size_t(a)]);
        hi[a] = std::min(n[a] - 1, range.hi[size_t(a)]);
        if (lo[a] > hi[a]) return;
    }
    const bool want_active = cells == Cells::Active;
    // Tests the range along one axis, as the loops below keep the other two inside it. The range
    // test must stay first: the sweep asks about index -1 and one past the end, which have no
    // cell.
    auto shown = [&](const int c[3], int axis) {
        return c[axis] >= lo[axis] && c[axis] <= hi[axis] &&
               grid.is_active(g.cell_index(c[0], c[1], c[2])) == want_active;
    };
    auto emit = [&](const int c[3], int axis, int side) {
        for (int corner : face_corners[axis][side]) {
            const Point3 p = axes.to_map(g.corner(c[0], c[1], c[2], corner));
            // Subtracted in double before narrowing: around 6,500,000 a float moves in steps of
            // 0.5, too coarse for corners.
            corners_.push_back(float(p.x - origin.x));
            corners_.push_back(float(p.y - origin.y));
            // The origin's z is a height too: depth 2000 with origin -1900 gives -100.
            corners_.push_back(float(-p.z - origin.z));
        }
        cells_.push_back(std::uint32_t(g.cell_index(c[0], c[1], c[2])));
    };
    // Walks each row of cells along the axis, looking at neighbouring pairs from one before the
    // range to one after it. For three shown cells that meet exactly, this emits the low face of
    // the first and the high face of the last.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        int a[3], b[3];
        for (int iv = lo[v]; iv <= hi[v]; ++iv)
            for (int iu = lo[u]; iu <= hi[u]; ++iu)
                for (int p = lo[axis] - 1; p <= hi[axis]; ++p) {
                    a[u] = b[u] = iu;
                    a[v] = b[v] = iv;
                    a[axis] = p;
                    b[axis] = p + 1;
                    const bool show_a = shown(a, axis), show_b = shown(b, axis);
                    if (!show_a && !show_b) continue;
                    // Across a fault both faces are emitted, since parts of each can show. The
                    // corners are compared after both cells are known to be shown, and so to
                    // exist.
                    const bool fault = show_a && show_b && faces_differ(g, a, b, axis);
                    if (show_a && (!show_b || fault)) emit(a, axis, 1);
                    if (show_b && (!show_a || fault)) emit(b, axis, 0);
                }
    }
}

// Flipping the axis bit of a corner gives its partner on the facing side: along I, corners 1, 3,
// 7, 5 of a match 0, 2, 6, 4 of b. Depths within 1e-6 count as equal.
bool GridSurface::faces_differ(const SGridGeometry& g, const int a[3], const int b[3], int axis) {
    for (int c : face_corners[axis][1])
        if (std::abs(g.corner_depth(a[0], a[1], a[2], c) -
                     g.corner_depth(b[0], b[1], b[2], c ^ (1 << axis))) > 1e-6)
            return true;
    return false;
}

// Tries all faces and keeps the nearest hit. The ray must be in the surface's coordinates, less
// the origin and with heights already multiplied by z_scale; hit comes back in the same.
long GridSurface::pick(const Point3& from, const Point3& direction, double z_scale,
                       Point3* hit) const {
    double nearest = std::numeric_limits<double>::infinity();
    long cell = -1;
    for (size_t f = 0; f < cells_.size(); ++f) {
        Point3 p[4];
        for (int c = 0; c < 4; ++c) {
            // Corner 1 of face 2 starts at float (2 * 4 + 1) * 3 = 27.
            const float* q = &corners_[(f * 4 + size_t(c)) * 3];
            p[c] = {q[0], q[1], q[2] * z_scale};
        }
        for (const double t : {ray_triangle(from, direction, p[0], p[1], p[2]),
                               ray_triangle(from, direction, p[0], p[2], p[3])})
            if (t >= 0 && t < nearest) {
                nearest = t;
                cell = long(cells_[f]);
            }
    }
    // On a miss the caller's point stays untouched.
    if (hit && cell >= 0) *hit = from + direction * nearest;
    return cell;
}

void GridSurface::map_bounds(const SGrid& grid, const MapAxes& axes, Point3& lo, Point3& hi) {
    // Over the active cells only: inactive margins often lie far out. Per column, the depth
    // range of its active cells, then its four pillars at those depths.
    const SGridGeometry& g = grid.geometry();
    const double inf = std::numeric_limits<double>::infinity();
    lo = {inf, inf, inf};
    hi = {-inf, -inf, -inf};
    for (int j = 0; j < g.nj(); ++j)
        for (int i = 0; i < g.ni(); ++i) {
            double top = inf, bottom = -inf;
            for (int k = 0; k < g.nk(); ++k) {
                if (!grid.is_active(g.cell_index(i, j, k))) continue;
                for (int c = 0; c < 8; ++c) {
                    top = std::min(top, g.corner_depth(i, j, k, c));
                    bottom = std::max(bottom, g.corner_depth(i, j, k, c));
                }
            }
            // Still inf and -inf when the column has no active cell; a column of no thickness has
            // both equal and counts.
            if (top > bottom) continue;
            for (int c = 0; c < 4; ++c)
                for (double z : {top, bottom}) {
                    // The bits of c pick the pillar: c = 2 is the one at (i, j + 1).
                    const Point3 m = axes.to_map(g.pillar_point(i + (c & 1), j + (c >> 1), z));
                    lo = {std::min(lo.x, m.x), std::min(lo.y, m.y), std::min(lo.z, -z)};
                    hi = {std::max(hi.x, m.x), std::max(hi.y, m.y), std::max(hi.z, -z)};
                }
        }
    // No active cell was found, so the infinities give way to a box of zeros.
    if (lo.x > hi.x) lo = hi = {};
}

}  // namespace OrvaneApp
