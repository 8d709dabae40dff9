/*
 * Integrates volume and centre of mass over a hexahedral cell. The constructor evaluates the
 * Jacobian at eight Gauss points and sums them into the volume; centroid() reuses those
 * determinants as weights, so both must visit the points in the same order.
 */
#include "TrilinearCell.h"

#include <cmath>

namespace Orvane {

namespace {

// The two-point Gauss abscissae moved from [-1, 1] to [0, 1]: about 0.211 and 0.789.
const double kGauss[2] = {0.5 - 0.5 / std::sqrt(3.0), 0.5 + 0.5 / std::sqrt(3.0)};

Point3 cross(Point3 a, Point3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(Point3 a, Point3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The bilinear blend of four values at (s, t) in the unit square.
Point3 blend(Point3 e00, Point3 e10, Point3 e01, Point3 e11, double s, double t) {
    return e00 * ((1 - s) * (1 - t)) + e10 * (s * (1 - t)) + e01 * ((1 - s) * t) + e11 * (s * t);
}

}  // namespace

TrilinearCell::TrilinearCell(const std::array<Point3, 8>& p) : p_(p) {
    // Edges along u (I), v (J) and w (K), each blended over the other two parameters.
    const Point3 eu[4] = {p[1] - p[0], p[3] - p[2], p[5] - p[4], p[7] - p[6]};
    const Point3 ev[4] = {p[2] - p[0], p[3] - p[1], p[6] - p[4], p[7] - p[5]};
    const Point3 ew[4] = {p[4] - p[0], p[5] - p[1], p[6] - p[2], p[7] - p[3]};
    for (int q = 0; q < 8; ++q) {
        // The bits of q choose the point: q = 5 takes the high u, the low v and the high w.
        const double u = kGauss[q & 1], v = kGauss[(q >> 1) & 1], w = kGauss[q >> 2];
        const Point3 xu = blend(eu[0], eu[1], eu[2], eu[3], v, w);
        const Point3 xv = blend(ev[0], ev[1], ev[2], ev[3], u, w);
        const Point3 xw = blend(ew[0], ew[1], ew[2], ew[3], u, v);
        det_[q] = dot(xu, cross(xv, xw));
        volume_ += det_[q];
    }
    // Each axis weight is one half on [0, 1], so each point weighs 1/8.
    volume_ *= 0.125;
}

Point3 TrilinearCell::centroid() const {
    bool one_sign = volume_ != 0;
    // A zero determinant fits either sign, so collapsed cells still get a weighted centre.
    for (double d : det_) one_sign = one_sign && (d == 0 || (d > 0) == (volume_ > 0));
    Point3 sum;
    if (!one_sign) {
        for (const Point3& c : p_) sum = sum + c;
        return sum * 0.125;
    }
    for (int q = 0; q < 8; ++q) {
        const double u = kGauss[q & 1], v = kGauss[(q >> 1) & 1], w = kGauss[q >> 2];
        const Point3 bottom = blend(p_[0], p_[1], p_[2], p_[3], u, v);
        const Point3 top = blend(p_[4], p_[5], p_[6], p_[7], u, v);
        sum = sum + (bottom * (1 - w) + top * w) * det_[q];
    }
    // Dividing by the signed volume cancels the sign of the weights, so a mirrored corner order
    // gives the same centre.
    return sum * (0.125 / volume_);
}

}  // namespace Orvane
