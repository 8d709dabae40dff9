#include "CellLocator.h"

#include <algorithm>
#include <cmath>

#include "Cage3d.h"
#include "SGridGeometry.h"

namespace Durvex {

namespace {

void cell_box(const Orvane::SGridGeometry& g, int i, int j, int k, Orvane::Point3& lo,
              Orvane::Point3& hi) {
    lo = hi = g.corner(i, j, k, 0);
    for (int c = 1; c < 8; ++c) {
        const Orvane::Point3 p = g.corner(i, j, k, c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
}

}  // namespace

CellLocator::CellLocator(const Orvane::SGridGeometry& g) : geometry_(g) {
    if (g.cell_count() == 0) return;
    g.bounds(lo_, hi_);
    // About one bin per cell, shaped like the grid's cell counts.
    const int counts[3] = {g.ni(), g.nj(), g.nk()};
    const double extent[3] = {hi_.x - lo_.x, hi_.y - lo_.y, hi_.z - lo_.z};
    for (int a = 0; a < 3; ++a) {
        bins_[a] = std::max(1, counts[a]);
        size_[a] = extent[a] > 0 ? extent[a] / bins_[a] : 1.0;
    }
    std::vector<std::pair<size_t, long>> entries;
    entries.reserve(g.cell_count() * 2);
    for (int k = 0; k < g.nk(); ++k)
        for (int j = 0; j < g.nj(); ++j)
            for (int i = 0; i < g.ni(); ++i) {
                Orvane::Point3 lo, hi;
                cell_box(g, i, j, k, lo, hi);
                int b0[3], b1[3];
                bin_of(lo, b0);
                bin_of(hi, b1);
                int b[3];
                for (b[2] = b0[2]; b[2] <= b1[2]; ++b[2])
                    for (b[1] = b0[1]; b[1] <= b1[1]; ++b[1])
                        for (b[0] = b0[0]; b[0] <= b1[0]; ++b[0])
                            entries.push_back({bin_index(b), long(g.cell_index(i, j, k))});
            }
    std::sort(entries.begin(), entries.end());
    const size_t bin_count = size_t(bins_[0]) * size_t(bins_[1]) * size_t(bins_[2]);
    start_.assign(bin_count + 1, 0);
    cells_.reserve(entries.size());
    for (const auto& [bin, cell] : entries) {
        ++start_[bin + 1];
        cells_.push_back(cell);
    }
    for (size_t b = 0; b < bin_count; ++b) start_[b + 1] += start_[b];
}

// Clamped to the lattice; false when the point lies outside the grid's bounding box.
bool CellLocator::bin_of(const Orvane::Point3& p, int b[3]) const {
    const double v[3] = {p.x - lo_.x, p.y - lo_.y, p.z - lo_.z};
    const double extent[3] = {hi_.x - lo_.x, hi_.y - lo_.y, hi_.z - lo_.z};
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
        const double tol = 1e-9 * std::max(1.0, extent[a]);
        if (v[a] < -tol || v[a] > extent[a] + tol) inside = false;
        b[a] = std::clamp(int(std::floor(v[a] / size_[a])), 0, bins_[a] - 1);
    }
    return inside;
}

long CellLocator::find(const Orvane::Point3& p) const {
    if (cells_.empty()) return -1;
    int b[3];
    if (!bin_of(p, b)) return -1;
    const size_t bin = bin_index(b);
    const int ni = geometry_.ni(), nj = geometry_.nj();
    for (size_t n = start_[bin]; n < start_[bin + 1]; ++n) {
        const long c = cells_[n];
        const int i = int(c % ni), j = int((c / ni) % nj), k = int(c / (long(ni) * nj));
        if (Orvane::cell_contains(geometry_, i, j, k, p)) return c;
    }
    return -1;
}

}  // namespace Durvex
