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

}  // namespace Orvane
