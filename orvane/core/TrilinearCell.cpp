#include "TrilinearCell.h"

#include <cmath>

namespace Orvane {

namespace {

Point3 cross(Point3 a, Point3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(Point3 a, Point3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The bilinear blend of four edge vectors at (s, t) in the unit square.
Point3 blend(Point3 e00, Point3 e10, Point3 e01, Point3 e11, double s, double t) {
    return e00 * ((1 - s) * (1 - t)) + e10 * (s * (1 - t)) + e01 * ((1 - s) * t) + e11 * (s * t);
}

}  // namespace

TrilinearCell::TrilinearCell(const std::array<Point3, 8>& p) {
    const double g[2] = {0.5 - 0.5 / std::sqrt(3.0), 0.5 + 0.5 / std::sqrt(3.0)};
    // Edges along u (I), v (J) and w (K), each blended over the other two parameters.
    const Point3 eu[4] = {p[1] - p[0], p[3] - p[2], p[5] - p[4], p[7] - p[6]};
    const Point3 ev[4] = {p[2] - p[0], p[3] - p[1], p[6] - p[4], p[7] - p[5]};
    const Point3 ew[4] = {p[4] - p[0], p[5] - p[1], p[6] - p[2], p[7] - p[3]};
    double det[8];
    Point3 moment, mean;
    for (int q = 0; q < 8; ++q) {
        const double u = g[q & 1], v = g[(q >> 1) & 1], w = g[q >> 2];
        const Point3 xu = blend(eu[0], eu[1], eu[2], eu[3], v, w);
        const Point3 xv = blend(ev[0], ev[1], ev[2], ev[3], u, w);
        const Point3 xw = blend(ew[0], ew[1], ew[2], ew[3], u, v);
        det[q] = dot(xu, cross(xv, xw));
        const Point3 bottom = blend(p[0], p[1], p[2], p[3], u, v);
        const Point3 top = blend(p[4], p[5], p[6], p[7], u, v);
        const Point3 x = bottom * (1 - w) + top * w;
        volume_ += det[q];
        moment = moment + x * det[q];
    }
    volume_ *= 0.125;
    for (const Point3& c : p) mean = mean + c;
    mean = mean * 0.125;
    bool one_sign = volume_ != 0;
    for (double d : det) one_sign = one_sign && (d == 0 || (d > 0) == (volume_ > 0));
    centroid_ = one_sign ? moment * (0.125 / volume_) : mean;
}

}  // namespace Orvane
