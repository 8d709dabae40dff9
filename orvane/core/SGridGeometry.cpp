/*
 * Sizes and fills the pillar and depth arrays and derives cell measures and bounds from them.
 * Volume and centre go through TrilinearCell, built from the eight corners, while thickness needs
 * only the corner depths. Nothing derived is stored here; the revision number lets callers do
 * that.
 */
#include "SGridGeometry.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "TrilinearCell.h"

namespace Orvane {

SGridGeometry::SGridGeometry(int ni, int nj, int nk)
    : ni_(ni),
      nj_(nj),
      nk_(nk),
      coord_(size_t(ni + 1) * size_t(nj + 1) * 6, 0.0),
      zcorn_(size_t(ni) * size_t(nj) * size_t(nk) * 8, 0.0) {}

std::uint64_t SGridGeometry::next_revision() {
    // One counter serves all geometries, which keeps revisions distinct between them.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

Point3 SGridGeometry::cell_center(int i, int j, int k) const {
    return TrilinearCell(cell_corners(i, j, k)).centroid();
}

double SGridGeometry::cell_volume(int i, int j, int k) const {
    return std::abs(TrilinearCell(cell_corners(i, j, k)).signed_volume());
}

double SGridGeometry::cell_thickness(int i, int j, int k) const {
    double t = 0;
    // Corners 0 to 3 are the cell's top and c + 4 lies below c on the same pillar. Differences of
    // 2, 2, 4 and 4 give 3.
    for (int c = 0; c < 4; ++c) t += corner_depth(i, j, k, c + 4) - corner_depth(i, j, k, c);
    return std::abs(t) / 4.0;
}

SGridGeometry SGridGeometry::box(int ni, int nj, int nk, double dx, double dy, double dz,
                                 double top, double x0, double y0) {
    SGridGeometry g(ni, nj, nk);
    for (int pj = 0; pj <= nj; ++pj)
        for (int pi = 0; pi <= ni; ++pi) {
            double* p = &g.coord_[(size_t(pi) + size_t(ni + 1) * size_t(pj)) * 6];
            // Top and bottom share x and y, so the pillars are vertical.
            p[0] = p[3] = x0 + pi * dx;
            p[1] = p[4] = y0 + pj * dy;
            p[2] = top;
            p[5] = top + nk * dz;
        }
    // Bit 2 of c selects the cell's bottom: with top 1000, dz 5 and k 2, corner 0 is at 1010 and
    // corner 4 at 1015.
    for (int k = 0; k < nk; ++k)
        for (int j = 0; j < nj; ++j)
            for (int i = 0; i < ni; ++i)
                for (int c = 0; c < 8; ++c)
                    g.zcorn_[g.zcorn_index(i, j, k, c)] = top + (k + ((c >> 2) & 1)) * dz;
    return g;
}

void SGridGeometry::bounds(Point3& lo, Point3& hi) const {
    // Starts inverted, so the first value read replaces both limits.
    const double inf = std::numeric_limits<double>::infinity();
    lo = {inf, inf, inf};
    hi = {-inf, -inf, -inf};
    for (int pj = 0; pj <= nj_; ++pj)
        for (int pi = 0; pi <= ni_; ++pi) {
            const double* p = &coord_[(size_t(pi) + size_t(ni_ + 1) * size_t(pj)) * 6];
            lo.x = std::min({lo.x, p[0], p[3]});
            lo.y = std::min({lo.y, p[1], p[4]});
            hi.x = std::max({hi.x, p[0], p[3]});
            hi.y = std::max({hi.y, p[1], p[4]});
        }
    for (double z : zcorn_) {
        lo.z = std::min(lo.z, z);
        hi.z = std::max(hi.z, z);
    }
}

}  // namespace Orvane
