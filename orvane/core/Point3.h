/*
 * A point or vector of three doubles, zero by default, with componentwise sum, difference and
 * scaling by a number.
 */
#pragma once

namespace Orvane {

struct Point3 {
    double x = 0, y = 0, z = 0;
};

inline Point3 operator+(Point3 a, Point3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Point3 operator-(Point3 a, Point3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Point3 operator*(Point3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}

}  // namespace Orvane
