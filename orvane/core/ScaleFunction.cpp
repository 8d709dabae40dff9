/*
 * Maps a value onto a colour scale's axis and back, picking the function by name; the two chains
 * must list the same names, or a value would not return from its own scale.
 */
#include "ScaleFunction.h"

#include <cmath>
#include <limits>

namespace Orvane {

double apply_scale_function(const std::string& name, double v) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (name == "log") return v > 0 ? std::log10(v) : nan;
    if (name == "ln") return v > 0 ? std::log(v) : nan;
    if (name == "sqrt") return v >= 0 ? std::sqrt(v) : nan;
    if (name == "square") return v * v;
    if (name == "exp") return std::exp(v);
    return v;
}

double invert_scale_function(const std::string& name, double y) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (name == "log") return std::pow(10.0, y);
    if (name == "ln") return std::exp(y);
    if (name == "sqrt") return y >= 0 ? y * y : nan;
    // Only the root that is not negative comes back: -3 squares to 9, and 9 inverts to 3.
    if (name == "square") return y >= 0 ? std::sqrt(y) : nan;
    if (name == "exp") return y > 0 ? std::log(y) : nan;
    return y;
}

}  // namespace Orvane
