#pragma once
#include <cmath>
#include <limits>

namespace Orvane {

// Summary statistics of a set of values.
struct GSData {
    double mean = std::numeric_limits<double>::quiet_NaN();
    double min = std::numeric_limits<double>::quiet_NaN();
    double max = std::numeric_limits<double>::quiet_NaN();
    double std_dev = std::numeric_limits<double>::quiet_NaN();
    double weight = 0;  // sum of the weights (the cell count when unweighted)
    long count = 0;
    bool has_value() const { return count > 0 && std::isfinite(mean); }
};

}  // namespace Orvane
