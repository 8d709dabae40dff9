#pragma once

#include <cstddef>
#include <limits>

namespace Durvex {

// Summary of the selected cells of one K-layer or one flow unit.
// A set without selected cells has count 0 and every real field NaN (sumWeights 0): it has no
// value, which is not the same as a value of 0. A set whose method refused one of its values
// (see AveragingMethod) has valid == false and mean NaN, but keeps its other fields.
struct CellSetStats {
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    double mean = kNaN;  // the averaging method's value
    double min = kNaN;
    double max = kNaN;
    double stdDev = kNaN;     // population standard deviation about the (weighted) arithmetic mean
    double sumWeights = 0.0;  // sum of the weights, the cell count when unweighted
    std::size_t count = 0;    // number of selected cells
    bool valid = false;       // mean holds the method's value

    bool hasValue() const { return count > 0; }
};

}  // namespace Durvex
