#include "CellLocator.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "Cage3d.h"
#include "SGridGeometry.h"

namespace Durvex {

namespace {

using Range = tbb::blocked_range<size_t>;
using Orvane::Point3;

// The six tetrahedra (0, a, b, 7) of the exact test; (0, a, b) and (a, b, 7) are boundary faces.
constexpr int kTets[6][2] = {{1, 3}, {3, 2}, {2, 6}, {6, 4}, {4, 5}, {5, 1}};

Point3 cross(Point3 u, Point3 v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

double dot(Point3 u, Point3 v) {
    return u.x * v.x + u.y * v.y + u.z * v.z;
}

struct Plane {
    double nx, ny, nz, d;  // unit normal pointing out of the cell: n.p - d is the distance
    double distance(const Point3& p) const { return nx * p.x + ny * p.y + nz * p.z - d; }
};
using Faces = std::array<Plane, 12>;
// One of the six tetrahedra (0, a, b, 7) of a cell: its corners, box and face planes (0, a, b),
// (a, b, 7), (0, a, 7) and (0, b, 7).
struct Tetrahedron {
    std::array<Point3, 4> corners;
    Point3 lo, hi;
    std::array<Plane, 4> planes;
};

// The box [lo, hi] widened by m misses the box [a, b].
bool misses(const Point3& lo, const Point3& hi, double m, const Point3& a, const Point3& b) {
    return hi.x + m < a.x || hi.y + m < a.y || hi.z + m < a.z || lo.x - m > b.x || lo.y - m > b.y ||
           lo.z - m > b.z;
}

// The plane through u, v, w with its normal pointing away from `inner`; false when flat.
bool outward(Point3 u, Point3 v, Point3 w, Point3 inner, Plane& out) {
    Point3 nrm = cross(v - u, w - u);
    const double len = std::sqrt(dot(nrm, nrm));
    if (!(len > 0)) return false;
    nrm = nrm * ((dot(nrm, inner - u) > 0 ? -1.0 : 1.0) / len);
    out = {nrm.x, nrm.y, nrm.z, dot(nrm, u)};
    return true;
}

float below(double v) {
    const float f = float(v);
    return double(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

float above(double v) {
    const float f = float(v);
    return double(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

}  // namespace

struct CellLocator::Cell {
    Point3 c[8];
    Point3 lo, hi;
    double margin = 0;  // the "clearly" distance

    Cell(const Orvane::SGridGeometry& g, int i, int j, int k) {
        for (int n = 0; n < 8; ++n) c[n] = g.corner(i, j, k, n);
        lo = hi = c[0];
        for (const Point3& p : c) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        margin = 1e-7 * size();
    }
    double size() const {
        const Point3 diagonal = hi - lo;
        return std::sqrt(dot(diagonal, diagonal));
    }
    // False when a boundary triangle is flat.
    bool faces(Faces& out) const {
        for (int t = 0; t < 6; ++t) {
            const Point3 a = c[kTets[t][0]], b = c[kTets[t][1]];
            if (!outward(c[0], a, b, c[7], out[size_t(2 * t)]) ||
                !outward(c[7], a, b, c[0], out[size_t(2 * t + 1)]))
                return false;
        }
        return true;
    }
    // For a usable cell, whose tetrahedra are not flat.
    void tetrahedra(std::array<Tetrahedron, 6>& out) const {
        for (int t = 0; t < 6; ++t) {
            const Point3 a = c[kTets[t][0]], b = c[kTets[t][1]];
            Tetrahedron& tet = out[size_t(t)];
            tet.corners = {c[0], a, b, c[7]};
            tet.lo = tet.hi = c[0];
            for (const Point3& p : tet.corners) {
                tet.lo = {std::min(tet.lo.x, p.x), std::min(tet.lo.y, p.y),
                          std::min(tet.lo.z, p.z)};
                tet.hi = {std::max(tet.hi.x, p.x), std::max(tet.hi.y, p.y),
                          std::max(tet.hi.z, p.z)};
            }
            outward(c[0], a, b, c[7], tet.planes[0]);
            outward(c[7], a, b, c[0], tet.planes[1]);
            outward(c[0], a, c[7], b, tet.planes[2]);
            outward(c[0], b, c[7], a, tet.planes[3]);
        }
    }
};

// A usable cell's box, margin and the planes of its tetrahedra.
struct CellLocator::Recent::Slot {
    long index = -1;
    Point3 lo, hi;
    double margin = 0;
    std::array<std::array<Plane, 4>, 6> planes;  // of each tetrahedron
};

namespace {

// Enough for the cells of a row of a grid and of the rows beside it.
constexpr size_t kRecentSlots = 128;

// Clearly inside the four planes.
bool inside(const std::array<Plane, 4>& planes, double margin, const Point3& p) {
    for (const Plane& q : planes)
        if (!(q.distance(p) < -margin)) return false;
    return true;
}

// The point's greatest distance beyond the face planes, or the first beyond `margin`.
double beyond_faces(const Faces& faces, double margin, const Point3& p) {
    double farthest = -margin - 1;
    for (const Plane& q : faces) {
        const double d = q.distance(p);
        if (d > margin) return d;
        farthest = std::max(farthest, d);
    }
    return farthest;
}

}  // namespace

CellLocator::Recent::Recent() : slots_(std::make_unique<Slot[]>(kRecentSlots)) {}

CellLocator::Recent::~Recent() = default;

CellLocator::CellLocator(const Orvane::SGridGeometry& g, bool hints) : geometry_(g) {
    if (g.cell_count() == 0) return;
    const int ni = g.ni(), nj = g.nj(), nk = g.nk();
    const size_t column_count = size_t(ni) * size_t(nj);
    columns_.resize(column_count);
    rising_.resize(column_count);
    tbb::parallel_for(Range(0, column_count), [&](const Range& range) {
        for (size_t col = range.begin(); col < range.end(); ++col) {
            const int i = int(col % size_t(ni)), j = int(col / size_t(ni));
            double top = 0, bottom = 0, last_min = -HUGE_VAL, last_max = -HUGE_VAL;
            bool rising = true;
            for (int k = 0; k < nk; ++k) {
                double z0 = g.corner_depth(i, j, k, 0), z1 = z0;
                for (int c = 1; c < 8; ++c) {
                    z0 = std::min(z0, g.corner_depth(i, j, k, c));
                    z1 = std::max(z1, g.corner_depth(i, j, k, c));
                }
                rising = rising && z0 >= last_min && z1 >= last_max;
                last_min = z0;
                last_max = z1;
                top = k == 0 ? z0 : std::min(top, z0);
                bottom = k == 0 ? z1 : std::max(bottom, z1);
            }
            // Straight pillars: the corners lie between the pillars' points at the column's
            // least and greatest depths.
            Point3 lo{HUGE_VAL, HUGE_VAL, top}, hi{-HUGE_VAL, -HUGE_VAL, bottom};
            for (int c = 0; c < 4; ++c)
                for (const double z : {top, bottom}) {
                    const Point3 p = g.pillar_point(i + (c & 1), j + (c >> 1), z);
                    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), lo.z};
                    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), hi.z};
                }
            // Widened beyond the cells' margins and the rounding of the corners' depths.
            const Point3 diagonal = hi - lo;
            const double reach = std::max({std::abs(lo.x), std::abs(lo.y), std::abs(lo.z),
                                           std::abs(hi.x), std::abs(hi.y), std::abs(hi.z)});
            const double tol = 1e-6 * std::sqrt(dot(diagonal, diagonal)) + 1e-13 * reach;
            columns_[col] = {{below(lo.x - tol), below(lo.y - tol), below(lo.z - tol)},
                             {above(hi.x + tol), above(hi.y + tol), above(hi.z + tol)}};
            rising_[col] = rising;
        }
    });

    lo_[0] = lo_[1] = HUGE_VAL;
    hi_[0] = hi_[1] = -HUGE_VAL;
    for (const Box& b : columns_)
        for (int a = 0; a < 2; ++a) {
            lo_[a] = std::min(lo_[a], double(b.lo[a]));
            hi_[a] = std::max(hi_[a], double(b.hi[a]));
        }
    // About one bin per column, shaped like the grid's column counts.
    const int counts[2] = {ni, nj};
    for (int a = 0; a < 2; ++a) {
        bins_[a] = counts[a];
        const double extent = hi_[a] - lo_[a];
        size_[a] = extent > 0 ? extent / bins_[a] : 1.0;
    }
    // Each column goes to every bin its box covers; a counting sort in column order keeps each
    // bin's columns ascending.
    const size_t bin_count = size_t(bins_[0]) * size_t(bins_[1]);
    start_.assign(bin_count + 1, 0);
    auto for_each_bin = [&](size_t col, auto&& visit) {
        int b0[2], b1[2], b[2];
        bin_of(columns_[col].lo[0], columns_[col].lo[1], b0);
        bin_of(columns_[col].hi[0], columns_[col].hi[1], b1);
        for (b[1] = b0[1]; b[1] <= b1[1]; ++b[1])
            for (b[0] = b0[0]; b[0] <= b1[0]; ++b[0]) visit(bin_index(b));
    };
    for (size_t col = 0; col < column_count; ++col)
        for_each_bin(col, [&](size_t bin) { ++start_[bin + 1]; });
    for (size_t b = 0; b < bin_count; ++b) start_[b + 1] += start_[b];
    entries_.resize(start_[bin_count]);
    std::vector<size_t> next(start_.begin(), start_.end() - 1);
    for (size_t col = 0; col < column_count; ++col)
        for_each_bin(col, [&](size_t bin) { entries_[next[bin]++] = std::uint32_t(col); });

    if (!hints) return;
    const size_t n = g.cell_count();
    flags_.resize(n);
    tbb::parallel_for(Range(0, n), [&](const Range& range) {
        for (size_t c = range.begin(); c < range.end(); ++c) flags_[c] = describe(long(c));
    });
    std::vector<unsigned char> first(n);
    tbb::parallel_for(Range(0, n), [&](const Range& range) {
        for (size_t c = range.begin(); c < range.end(); ++c) first[c] = first_tetrahedra(long(c));
    });
    tbb::parallel_for(Range(0, n), [&](const Range& range) {
        for (size_t c = range.begin(); c < range.end(); ++c)
            flags_[c] |= (unsigned char)(first[c] << FirstShift);
    });
}

size_t CellLocator::size_in_bytes() const {
    return columns_.capacity() * sizeof(Box) + rising_.capacity() +
           start_.capacity() * sizeof(size_t) + entries_.capacity() * sizeof(std::uint32_t) +
           flags_.capacity();
}

CellLocator::Cell CellLocator::cell(long index) const {
    const long ni = geometry_.ni(), nj = geometry_.nj();
    return Cell(geometry_, int(index % ni), int((index / ni) % nj), int(index / (ni * nj)));
}

// Clamped to the lattice.
void CellLocator::bin_of(double x, double y, int b[2]) const {
    const double v[2] = {x - lo_[0], y - lo_[1]};
    for (int a = 0; a < 2; ++a) {
        const double at = std::floor(v[a] / size_[a]);
        b[a] = at < 0 ? 0 : at >= bins_[a] ? bins_[a] - 1 : int(at);
    }
}

template <class Visit>
void CellLocator::for_each_candidate(const double lo[3], const double hi[3], const int& k_end,
                                     Visit&& visit) const {
    const Orvane::SGridGeometry& g = geometry_;
    const int ni = g.ni();
    int b0[2], b1[2], b[2];
    bin_of(lo[0], lo[1], b0);
    bin_of(hi[0], hi[1], b1);
    auto depths = [&](int i, int j, int k, double& z0, double& z1) {
        z0 = z1 = g.corner_depth(i, j, k, 0);
        for (int c = 1; c < 8; ++c) {
            z0 = std::min(z0, g.corner_depth(i, j, k, c));
            z1 = std::max(z1, g.corner_depth(i, j, k, c));
        }
    };
    for (b[1] = b0[1]; b[1] <= b1[1]; ++b[1])
        for (b[0] = b0[0]; b[0] <= b1[0]; ++b[0]) {
            const size_t bin = bin_index(b);
            for (size_t e = start_[bin]; e < start_[bin + 1]; ++e) {
                const std::uint32_t col = entries_[e];
                const Box& box = columns_[col];
                if (box.lo[0] > hi[0] || box.lo[1] > hi[1] || box.lo[2] > hi[2] ||
                    box.hi[0] < lo[0] || box.hi[1] < lo[1] || box.hi[2] < lo[2])
                    continue;
                // A column spanning several bins is seen in the first of them the query meets.
                int own[2];
                bin_of(box.lo[0], box.lo[1], own);
                if (std::max(own[0], b0[0]) != b[0] || std::max(own[1], b0[1]) != b[1]) continue;
                const int i = int(col % std::uint32_t(ni)), j = int(col / std::uint32_t(ni));
                // Beyond the margin of any of the column's cells (see the constructor).
                const double dx = double(box.hi[0]) - box.lo[0], dy = double(box.hi[1]) - box.lo[1],
                             dz = double(box.hi[2]) - box.lo[2];
                const double tol = 1e-6 * std::sqrt(dx * dx + dy * dy + dz * dz);
                double z0 = 0, z1 = 0;
                if (rising_[col]) {
                    // The first layer reaching down to lo[2], then down the column while the
                    // layers start above hi[2].
                    int a = 0, e_k = k_end;
                    while (a < e_k) {
                        const int mid = (a + e_k) / 2;
                        depths(i, j, mid, z0, z1);
                        if (z1 + tol < lo[2])
                            a = mid + 1;
                        else
                            e_k = mid;
                    }
                    for (int k = a; k < k_end; ++k) {
                        depths(i, j, k, z0, z1);
                        if (z0 - tol > hi[2] || !visit(col, k)) break;
                    }
                } else {
                    for (int k = 0; k < k_end; ++k) {
                        depths(i, j, k, z0, z1);
                        if (z0 - tol <= hi[2] && z1 + tol >= lo[2] && !visit(col, k)) break;
                    }
                }
            }
        }
}

unsigned char CellLocator::describe(long index) const {
    const Cell cell = this->cell(index);
    const Point3* c = cell.c;
    const double size = cell.size();
    // Well-shaped: the six tetrahedra turn the same way and none is flat, so that the exact
    // test's barycentric coordinates are accurate far below its tolerance.
    int sign = 0;
    for (const auto& t : kTets) {
        const double v = dot(c[t[0]] - c[0], cross(c[t[1]] - c[0], c[7] - c[0]));
        const int s = v > 1e-6 * size * size * size ? 1 : v < -1e-6 * size * size * size ? -1 : 0;
        if (s == 0 || (sign != 0 && s != sign)) return 0;
        sign = s;
    }
    Faces faces;
    if (!cell.faces(faces)) return Usable;
    // Convex: no corner beyond a face plane (beyond rounding).
    for (const Plane& q : faces)
        for (int n = 0; n < 8; ++n)
            if (q.distance(c[n]) > 1e-9 * size) return Usable;
    return Usable | Convex;
}

// find() takes the smallest index among the cells holding the point, so a point clearly inside
// one of the tetrahedra of a usable cell (a margin inside its four face planes) gets that cell
// when no cell of a smaller index can hold the point. Such an earlier cell cannot when its box,
// widened by its margin, misses the tetrahedron's box. Nor when it is at most twice as large and
// convex, with the whole tetrahedron beyond one of its face planes within half the cell's margin;
// or usable, with the tetrahedron beyond such a plane of each of its own tetrahedra, or each of
// them beyond such a plane of the tetrahedron. For the ball of a margin's radius about a point
// clearly inside lies in the tetrahedron, so the point lies at least half a margin from the
// other side of that plane, where the earlier cell's face planes, or its exact test (a tolerance
// of 1e-9 in barycentric coordinates, reaching less than 1e-8 of a cell's size), reject it. The
// bits of the tetrahedra for which this holds; none unless the cell is usable.
unsigned char CellLocator::first_tetrahedra(long index) const {
    if (!(flags_[size_t(index)] & Usable)) return 0;
    const Cell cell = this->cell(index);
    const double half = cell.margin / 2;
    std::array<Tetrahedron, 6> mine;
    cell.tetrahedra(mine);
    // The corners beyond the plane within half the cell's margin.
    auto beyond = [&](const Plane& q, const std::array<Point3, 4>& corners) {
        for (const Point3& p : corners)
            if (q.distance(p) < -half) return false;
        return true;
    };
    const long columns = long(geometry_.ni()) * geometry_.nj();
    const int k_end = int(index / columns) + 1;
    const double box_lo[3] = {cell.lo.x, cell.lo.y, cell.lo.z},
                 box_hi[3] = {cell.hi.x, cell.hi.y, cell.hi.z};
    unsigned char first = (1 << 6) - 1;
    for_each_candidate(box_lo, box_hi, k_end, [&](std::uint32_t col, int k) {
        const long other = long(col) + columns * k;
        if (other >= index) return false;  // the rest of the column comes later
        const Cell o = this->cell(other);
        const double m = o.margin;
        const unsigned char flags = flags_[size_t(other)];
        const bool comparable = (flags & Usable) && m <= 2 * cell.margin;
        // Its planes, worked out once a tetrahedron of this cell meets its box.
        Faces faces;
        std::array<Tetrahedron, 6> theirs;
        bool planes_made = false;
        // Each tetrahedron of the earlier cell far from this one, beyond a plane of it, or it
        // beyond a plane of the earlier one.
        auto separate = [&](const Tetrahedron& a, const Tetrahedron& b) {
            return misses(b.lo, b.hi, m, a.lo, a.hi) ||
                   std::any_of(b.planes.begin(), b.planes.end(),
                               [&](const Plane& q) { return beyond(q, a.corners); }) ||
                   std::any_of(a.planes.begin(), a.planes.end(),
                               [&](const Plane& q) { return beyond(q, b.corners); });
        };
        for (int t = 0; t < 6; ++t) {
            const Tetrahedron& a = mine[size_t(t)];
            if (!(first & (1 << t)) || misses(o.lo, o.hi, m, a.lo, a.hi)) continue;
            if (comparable && !planes_made) {
                if (flags & Convex) o.faces(faces);
                o.tetrahedra(theirs);
                planes_made = true;
            }
            const bool apart =
                comparable && (((flags & Convex) && std::any_of(faces.begin(), faces.end(),
                                                                [&](const Plane& q) {
                                                                    return beyond(q, a.corners);
                                                                })) ||
                               std::all_of(theirs.begin(), theirs.end(),
                                           [&](const Tetrahedron& b) { return separate(a, b); }));
            if (!apart) first &= (unsigned char)~(1 << t);
        }
        return first != 0;
    });
    return first;
}

CellLocator::Verdict CellLocator::quick_test(long index, const Cell& c, const Point3& p) const {
    if (misses(c.lo, c.hi, c.margin, p, p)) return Verdict::Outside;
    if (flags_.empty() || !(flags_[size_t(index)] & Convex)) return Verdict::Unsure;
    Faces faces;
    c.faces(faces);
    const double d = beyond_faces(faces, c.margin, p);
    return d > c.margin ? Verdict::Outside : d < -c.margin ? Verdict::Inside : Verdict::Unsure;
}

bool CellLocator::settles(long index, const Point3& p, Recent& recent) const {
    const unsigned first = unsigned(flags_[size_t(index)]) >> FirstShift;
    if (!first) return false;
    Recent::Slot& slot = recent.slots_[size_t(index) % kRecentSlots];
    if (slot.index != index) {
        const Cell c = cell(index);
        slot.index = index;
        slot.lo = c.lo;
        slot.hi = c.hi;
        slot.margin = c.margin;
        std::array<Tetrahedron, 6> tetrahedra;
        c.tetrahedra(tetrahedra);
        for (int t = 0; t < 6; ++t) slot.planes[size_t(t)] = tetrahedra[size_t(t)].planes;
    }
    if (misses(slot.lo, slot.hi, slot.margin, p, p)) return false;
    for (int t = 0; t < 6; ++t)
        if ((first & (1u << t)) && inside(slot.planes[size_t(t)], slot.margin, p)) return true;
    return false;
}

long CellLocator::find(const Point3& p) const {
    if (columns_.empty()) return -1;
    const long columns = long(geometry_.ni()) * geometry_.nj();
    const double at[3] = {p.x, p.y, p.z};
    long best = -1;
    int k_end = geometry_.nk();
    for_each_candidate(at, at, k_end, [&](std::uint32_t col, int k) {
        const long index = long(col) + columns * k;
        if (best >= 0 && index >= best) return false;
        const Cell cell = this->cell(index);
        Verdict v = quick_test(index, cell, p);
        if (v == Verdict::Unsure) {
            const int i = int(col % std::uint32_t(geometry_.ni())),
                      j = int(col / std::uint32_t(geometry_.ni()));
            v = Orvane::cell_contains(geometry_, i, j, k, p) ? Verdict::Inside : Verdict::Outside;
        }
        if (v == Verdict::Outside) return true;
        best = index;
        k_end = k + 1;  // no later layer has a smaller index
        return false;
    });
    return best;
}

long CellLocator::find_near(long hint, const Point3& p, Recent& recent) const {
    if (hint < 0 || flags_.empty()) return find(p);
    if (settles(hint, p, recent)) return hint;
    const long ni = geometry_.ni(), nj = geometry_.nj(), nk = geometry_.nk();
    const long i = hint % ni, j = (hint / ni) % nj, k = hint / (ni * nj);
    const long steps[6] = {1, -1, ni, -ni, ni * nj, -ni * nj};
    const bool exists[6] = {i + 1 < ni, i > 0, j + 1 < nj, j > 0, k + 1 < nk, k > 0};
    for (int n = 0; n < 6; ++n)
        if (exists[n] && settles(hint + steps[n], p, recent)) return hint + steps[n];
    return find(p);
}

}  // namespace Durvex
