/*
 * Finds the cell holding a point by testing the cells one after another, each as six tetrahedra,
 * and turns its index into normalised coordinates.
 */
#include "Cage3d.h"

#include "SGridGeometry.h"

namespace Orvane {

namespace {

// Six times the signed volume of the tetrahedron, zero when the four points lie in one plane.
double orient(Point3 a, Point3 b, Point3 c, Point3 d) {
    const Point3 u = b - a, v = c - a, w = d - a;
    return u.x * (v.y * w.z - v.z * w.y) - u.y * (v.x * w.z - v.z * w.x) +
           u.z * (v.x * w.y - v.y * w.x);
}

}  // namespace

bool cell_contains(const SGridGeometry& g, int i, int j, int k, const Point3& p) {
    Point3 c[8];
    for (int n = 0; n < 8; ++n) c[n] = g.corner(i, j, k, n);
    // The six tetrahedra around the diagonal 0-7 fill the cell.
    static const int tets[6][3] = {{1, 3, 7}, {3, 2, 7}, {2, 6, 7},
                                   {6, 4, 7}, {4, 5, 7}, {5, 1, 7}};
    for (const auto& t : tets) {
        const Point3 a = c[0], b = c[t[0]], cc = c[t[1]], d = c[t[2]];
        const double vol = orient(a, b, cc, d);
        // A flat tetrahedron, as in a collapsed cell, holds no volume and would divide by zero
        // below.
        if (vol == 0) continue;
        // Each weight swaps one corner for p; p is inside when none is negative. The small
        // tolerance accepts points on a face, so of two cells sharing it the first in scan order
        // wins.
        const double s0 = orient(p, b, cc, d) / vol, s1 = orient(a, p, cc, d) / vol,
                     s2 = orient(a, b, p, d) / vol, s3 = orient(a, b, cc, p) / vol;
        const double eps = -1e-9;
        if (s0 >= eps && s1 >= eps && s2 >= eps && s3 >= eps) return true;
    }
    return false;
}

bool Cage3d::find_cell(const Point3& p, int& i, int& j, int& k) const {
    for (k = 0; k < geometry_.nk(); ++k)
        for (j = 0; j < geometry_.nj(); ++j)
            for (i = 0; i < geometry_.ni(); ++i)
                if (cell_contains(geometry_, i, j, k, p)) return true;
    // The indices have run past the grid here and must not be used.
    return false;
}

bool Cage3d::xyz2index(const Point3& p, double& u, double& v, double& w) const {
    int i = 0, j = 0, k = 0;
    if (!find_cell(p, i, j, k)) return false;
    // The cell's centre: i = 0 of 4 cells gives 0.125.
    u = (i + 0.5) / geometry_.ni();
    v = (j + 0.5) / geometry_.nj();
    w = (k + 0.5) / geometry_.nk();
    return true;
}

}  // namespace Orvane
