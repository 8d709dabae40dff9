/*
 * Builds the fine-to-coarse lookup once from the bounds, so coarse_of is a plain array read.
 */
#include "AxisCellMap.h"

namespace Orvane {

AxisCellMap::AxisCellMap(int axis, std::vector<int> bounds)
    : axis_(axis), bounds_(std::move(bounds)) {
    // Bounds {0, 2, 5} give 0, 0, 1, 1, 1.
    coarse_of_.resize(size_t(fine_count()));
    for (int c = 0; c < coarse_count(); ++c)
        for (int f = begin(c); f < end(c); ++f) coarse_of_[size_t(f)] = c;
}

AxisGather::AxisGather(const int dims[3], int axis, std::vector<int> source_of)
    : dims_{dims[0], dims[1], dims[2]}, axis_(axis), source_of_(std::move(source_of)) {}

}  // namespace Orvane
