#pragma once
#include <cstddef>
#include <vector>

#include "Point3.h"

namespace Orvane {
class SGridGeometry;
}

namespace Durvex {

// Finds the cell of a grid holding a point. The cells' bounding boxes are binned on a regular
// lattice of about one bin per cell, so a look-up tests only the few cells whose boxes cover the
// point's bin (point-in-cell on the corner-point geometry) instead of every cell.
class CellLocator {
public:
    explicit CellLocator(const Orvane::SGridGeometry& geometry);

    // The cell index holding the point, the smallest index when the point lies on shared faces;
    // -1 when no cell holds it.
    long find(const Orvane::Point3& p) const;

private:
    bool bin_of(const Orvane::Point3& p, int b[3]) const;
    size_t bin_index(const int b[3]) const {
        return size_t(b[0]) + size_t(bins_[0]) * (size_t(b[1]) + size_t(bins_[1]) * size_t(b[2]));
    }

    const Orvane::SGridGeometry& geometry_;
    Orvane::Point3 lo_, hi_;
    int bins_[3] = {1, 1, 1};
    double size_[3] = {1, 1, 1};
    std::vector<size_t> start_;  // per bin, into cells_
    std::vector<long> cells_;
};

}  // namespace Durvex
