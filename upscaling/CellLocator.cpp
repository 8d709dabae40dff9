#include "CellLocator.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

#include "Cage3d.h"
#include "SGridGeometry.h"

namespace Durvex {

namespace {

using Range = tbb::blocked_range<size_t>;

// The six tetrahedra (0, a, b, 7) of the exact test; (0, a, b) and (a, b, 7) are boundary faces.
constexpr int kTets[6][2] = {{1, 3}, {3, 2}, {2, 6}, {6, 4}, {4, 5}, {5, 1}};

Orvane::Point3 cross(Orvane::Point3 u, Orvane::Point3 v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

double dot(Orvane::Point3 u, Orvane::Point3 v) {
    return u.x * v.x + u.y * v.y + u.z * v.z;
}

}  // namespace

CellLocator::CellLocator(const Orvane::SGridGeometry& g, bool face_planes) : geometry_(g) {
    if (g.cell_count() == 0) return;
    const size_t n = g.cell_count();
    boxes_.resize(n);
    if (face_planes) faces_.resize(n);
    tbb::parallel_for(Range(0, size_t(g.nk()) * size_t(g.nj())), [&](const Range& range) {
        for (size_t row = range.begin(); row < range.end(); ++row)
            for (int i = 0; i < g.ni(); ++i)
                describe_cell(i, int(row % size_t(g.nj())), int(row / size_t(g.nj())));
    });
    // The cells' boxes, not the pillars' ends: corners may lie beyond them on the pillar lines.
    lo_ = boxes_[0].lo;
    hi_ = boxes_[0].hi;
    for (const Box& b : boxes_) {
        lo_ = {std::min(lo_.x, b.lo.x), std::min(lo_.y, b.lo.y), std::min(lo_.z, b.lo.z)};
        hi_ = {std::max(hi_.x, b.hi.x), std::max(hi_.y, b.hi.y), std::max(hi_.z, b.hi.z)};
    }
    // About one bin per cell, shaped like the grid's cell counts.
    const int counts[3] = {g.ni(), g.nj(), g.nk()};
    const double extent[3] = {hi_.x - lo_.x, hi_.y - lo_.y, hi_.z - lo_.z};
    for (int a = 0; a < 3; ++a) {
        bins_[a] = std::max(1, counts[a]);
        size_[a] = extent[a] > 0 ? extent[a] / bins_[a] : 1.0;
    }

    // Each cell goes to every bin its box covers; a counting sort in cell order keeps each bin's
    // cells ascending.
    const size_t bin_count = size_t(bins_[0]) * size_t(bins_[1]) * size_t(bins_[2]);
    start_.assign(bin_count + 1, 0);
    auto for_each_bin = [&](size_t c, auto&& visit) {
        int b0[3], b1[3], b[3];
        bin_of(boxes_[c].lo, b0);
        bin_of(boxes_[c].hi, b1);
        for (b[2] = b0[2]; b[2] <= b1[2]; ++b[2])
            for (b[1] = b0[1]; b[1] <= b1[1]; ++b[1])
                for (b[0] = b0[0]; b[0] <= b1[0]; ++b[0]) visit(bin_index(b));
    };
    for (size_t c = 0; c < n; ++c) for_each_bin(c, [&](size_t bin) { ++start_[bin + 1]; });
    for (size_t b = 0; b < bin_count; ++b) start_[b + 1] += start_[b];
    cells_.resize(start_[bin_count]);
    std::vector<size_t> next(start_.begin(), start_.end() - 1);
    for (size_t c = 0; c < n; ++c)
        for_each_bin(c, [&](size_t bin) { cells_[next[bin]++] = long(c); });
    if (!faces_.empty())
        tbb::parallel_for(Range(0, n), [&](const Range& range) {
            for (size_t c = range.begin(); c < range.end(); ++c)
                boxes_[c].first = first_of_its_bins(long(c));
        });
}

void CellLocator::describe_cell(int i, int j, int k) {
    const size_t cell = geometry_.cell_index(i, j, k);
    Orvane::Point3 c[8];
    for (int n = 0; n < 8; ++n) c[n] = geometry_.corner(i, j, k, n);
    Box& box = boxes_[cell];
    box.lo = box.hi = c[0];
    for (const Orvane::Point3& p : c) {
        box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
        box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
    }
    const Orvane::Point3 diagonal = box.hi - box.lo;
    const double size = std::sqrt(dot(diagonal, diagonal));
    box.margin = 1e-7 * size;
    // Well-shaped: the six tetrahedra turn the same way and none is flat, so that the exact
    // test's barycentric coordinates are accurate far below its tolerance.
    int sign = 0;
    for (const auto& t : kTets) {
        const double v = dot(c[t[0]] - c[0], cross(c[t[1]] - c[0], c[7] - c[0]));
        const int s = v > 1e-6 * size * size * size ? 1 : v < -1e-6 * size * size * size ? -1 : 0;
        if (s == 0 || (sign != 0 && s != sign)) return;
        sign = s;
    }
    box.usable = true;
    if (faces_.empty()) return;
    Faces& faces = faces_[cell];
    for (int t = 0; t < 6; ++t)
        for (int f = 0; f < 2; ++f) {
            const Orvane::Point3 a = f == 0 ? c[0] : c[7], b = c[kTets[t][0]], d = c[kTets[t][1]];
            const Orvane::Point3 inner = f == 0 ? c[7] : c[0];
            Orvane::Point3 nrm = cross(b - a, d - a);
            const double len = std::sqrt(dot(nrm, nrm));
            if (!(len > 0)) return;
            nrm = nrm * ((dot(nrm, inner - a) > 0 ? -1.0 : 1.0) / len);
            faces[size_t(2 * t + f)] = {nrm.x, nrm.y, nrm.z, dot(nrm, a)};
        }
    // Convex: no corner beyond a face plane (beyond rounding).
    for (const Plane& q : faces)
        for (const Orvane::Point3& p : c)
            if (q.nx * p.x + q.ny * p.y + q.nz * p.z - q.d > 1e-9 * size) return;
    box.convex = true;
}

// find() tests only the cells of the point's bin, in index order, so a point clearly inside a
// convex cell gets that cell when no cell before it in the bins of the cell's box can hold the
// point. Such an earlier cell cannot when its box, widened by its margin, misses the cell's box;
// nor when it is convex, at most twice as large, and the whole cell lies beyond one of its face
// planes within half the cell's margin: a point clearly inside is a margin from every face of
// the cell, so the ball of that radius about it lies in the cell, and the point at least half a
// margin beyond that plane, where the earlier cell's face planes, or its exact test (a tolerance
// of 1e-9 in barycentric coordinates, reaching less than 1e-8 of a cell's size), reject it.
bool CellLocator::first_of_its_bins(long cell) const {
    const Box& box = boxes_[size_t(cell)];
    if (!box.convex) return false;
    int b0[3], b1[3], b[3];
    bin_of(box.lo, b0);
    bin_of(box.hi, b1);
    std::vector<long> earlier;
    for (b[2] = b0[2]; b[2] <= b1[2]; ++b[2])
        for (b[1] = b0[1]; b[1] <= b1[1]; ++b[1])
            for (b[0] = b0[0]; b[0] <= b1[0]; ++b[0]) {
                const size_t bin = bin_index(b);
                for (size_t n = start_[bin]; n < start_[bin + 1] && cells_[n] < cell; ++n)
                    earlier.push_back(cells_[n]);
            }
    std::sort(earlier.begin(), earlier.end());
    earlier.erase(std::unique(earlier.begin(), earlier.end()), earlier.end());

    const int ni = geometry_.ni(), nj = geometry_.nj();
    const int i = int(cell % ni), j = int((cell / ni) % nj), k = int(cell / (long(ni) * nj));
    Orvane::Point3 c[8];
    for (int n = 0; n < 8; ++n) c[n] = geometry_.corner(i, j, k, n);
    auto beyond = [&](const Plane& q) {
        for (const Orvane::Point3& p : c)
            if (q.nx * p.x + q.ny * p.y + q.nz * p.z - q.d < -box.margin / 2) return false;
        return true;
    };
    auto apart = [&](long other) {
        const Box& o = boxes_[size_t(other)];
        const double m = o.margin;
        if (o.hi.x + m < box.lo.x || o.hi.y + m < box.lo.y || o.hi.z + m < box.lo.z ||
            o.lo.x - m > box.hi.x || o.lo.y - m > box.hi.y || o.lo.z - m > box.hi.z)
            return true;
        if (!o.convex || m > 2 * box.margin) return false;
        const Faces& faces = faces_[size_t(other)];
        return std::any_of(faces.begin(), faces.end(), beyond);
    };
    return std::all_of(earlier.begin(), earlier.end(), apart);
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

CellLocator::Verdict CellLocator::quick_test(long cell, const Orvane::Point3& p) const {
    const Box& box = boxes_[size_t(cell)];
    if (!box.usable) return Verdict::Unsure;
    const double m = box.margin;
    if (p.x < box.lo.x - m || p.y < box.lo.y - m || p.z < box.lo.z - m || p.x > box.hi.x + m ||
        p.y > box.hi.y + m || p.z > box.hi.z + m)
        return Verdict::Outside;
    if (!box.convex) return Verdict::Unsure;
    double farthest = -m - 1;
    for (const Plane& q : faces_[size_t(cell)]) {
        const double d = q.nx * p.x + q.ny * p.y + q.nz * p.z - q.d;
        if (d > m) return Verdict::Outside;
        farthest = std::max(farthest, d);
    }
    return farthest < -m ? Verdict::Inside : Verdict::Unsure;
}

long CellLocator::find(const Orvane::Point3& p) const {
    if (cells_.empty()) return -1;
    int b[3];
    if (!bin_of(p, b)) return -1;
    const size_t bin = bin_index(b);
    const int ni = geometry_.ni(), nj = geometry_.nj();
    for (size_t n = start_[bin]; n < start_[bin + 1]; ++n) {
        const long c = cells_[n];
        const Verdict v = quick_test(c, p);
        if (v == Verdict::Inside) return c;
        if (v == Verdict::Outside) continue;
        const int i = int(c % ni), j = int((c / ni) % nj), k = int(c / (long(ni) * nj));
        if (Orvane::cell_contains(geometry_, i, j, k, p)) return c;
    }
    return -1;
}

long CellLocator::find_near(long hint, const Orvane::Point3& p) const {
    if (hint < 0 || faces_.empty()) return find(p);
    if (settles(hint, p)) return hint;
    const long ni = geometry_.ni(), nj = geometry_.nj(), nk = geometry_.nk();
    const long i = hint % ni, j = (hint / ni) % nj, k = hint / (ni * nj);
    const long steps[6] = {1, -1, ni, -ni, ni * nj, -ni * nj};
    const bool exists[6] = {i + 1 < ni, i > 0, j + 1 < nj, j > 0, k + 1 < nk, k > 0};
    for (int n = 0; n < 6; ++n)
        if (exists[n] && settles(hint + steps[n], p)) return hint + steps[n];
    return find(p);
}

}  // namespace Durvex
