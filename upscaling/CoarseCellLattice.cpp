/*
 * Turns the fine cells of one coarse cell into a regular block of permeabilities and sizes.
 * build() finds their index box, read_box() fills the box arrays and open flags, and
 * find_connections() floods the open cells along each axis. parts() then cuts each axis into
 * sub-cells; if that leaves the box as it is, its arrays become the lattice, otherwise resample()
 * computes one value per sub-cell, solving a small pressure problem where several fine cells meet.
 * The steps share the box members, so their order matters, and block() hands out the result.
 */
#include "CoarseCellLattice.h"

#include <algorithm>
#include <cmath>

#include "PressureSolver.h"
#include "SGridGeometry.h"

namespace Durvex {

namespace {

// The block over `n` cells of the permeabilities `k` and sizes `d` along I, J, K.
PermeabilityBlock block_of(const int n[3], const std::vector<double> k[3],
                           const std::vector<double> d[3]) {
    PermeabilityBlock b;
    b.nx = n[0], b.ny = n[1], b.nz = n[2];
    b.kx = k[0], b.ky = k[1], b.kz = k[2];
    b.dx = d[0], b.dy = d[1], b.dz = d[2];
    return b;
}

}  // namespace

std::array<double, 3> CoarseCellLattice::cell_sizes(const Orvane::SGridGeometry& g, int i, int j,
                                                    int k) {
    // The four edges along each axis join corners differing in that axis's bit.
    std::array<double, 3> sizes{};
    for (int a = 0; a < 3; ++a) {
        const int bit = 1 << a;
        double sum = 0;
        for (int c = 0; c < 8; ++c) {
            // Only the corner with the axis's bit clear starts an edge, so each edge counts once:
            // for J (bit 2), corners 0, 1, 4 and 5 pair with 2, 3, 6 and 7.
            if (c & bit) continue;
            const Orvane::Point3 d = g.corner(i, j, k, c + bit) - g.corner(i, j, k, c);
            sum += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        }
        sizes[size_t(a)] = sum / 4;
    }
    return sizes;
}

// Sizes are read for the whole box, closed cells included, while permeabilities are filled in only
// for the listed cells that have a value. Everything else keeps open flag 0 and permeability 0
// from the assignments at the top.
void CoarseCellLattice::read_box(const Fine& fine, std::span<const long> cells, const int lo[3]) {
    const auto& g = *fine.geometry;
    const size_t n = size_t(box_[0]) * size_t(box_[1]) * size_t(box_[2]);
    open_.assign(n, 0);
    for (int a = 0; a < 3; ++a) {
        box_k_[a].assign(n, 0);
        box_d_[a].assign(n, 0);
    }
    size_t at = 0;
    for (int k = 0; k < box_[2]; ++k)
        for (int j = 0; j < box_[1]; ++j)
            for (int i = 0; i < box_[0]; ++i, ++at) {
                const std::array<double, 3> h = cell_sizes(g, lo[0] + i, lo[1] + j, lo[2] + k);
                for (int a = 0; a < 3; ++a) box_d_[a][at] = h[size_t(a)];
            }
    for (long f : cells) {
        const int i = int(f % g.ni()), j = int((f / g.ni()) % g.nj()),
                  k = int(f / (long(g.ni()) * g.nj()));
        const size_t b =
            size_t(i - lo[0]) +
            size_t(box_[0]) * (size_t(j - lo[1]) + size_t(box_[1]) * size_t(k - lo[2]));
        bool valued = true;
        // A NaN along a single axis closes the cell for all three, so no NaN enters the box
        // arrays.
        for (int a = 0; a < 3; ++a) valued = valued && !std::isnan(fine.k[a][size_t(f)]);
        if (!valued) {
            gaps_ = true;
            continue;
        }
        open_[b] = 1;
        for (int a = 0; a < 3; ++a) box_k_[a][b] = fine.k[a][size_t(f)];
    }
    // A closed cell carries no flow whatever its size, but the solve needs sizes above zero:
    // a pinched-out closed cell gets a sliver of the box's mean size.
    for (int a = 0; a < 3; ++a) {
        double sum = 0;
        size_t count = 0;
        for (double h : box_d_[a])
            if (h > 0) sum += h, ++count;
        // Only sizes above zero enter the mean: 2, 4 and 0 give a sliver of 3e-6. If no cell has a
        // size along the axis, 1.0 stands in and the division by zero is avoided.
        const double sliver = count ? 1e-6 * sum / double(count) : 1.0;
        for (size_t c = 0; c < n; ++c)
            if (!open_[c] && !(box_d_[a][c] > 0)) box_d_[a][c] = sliver;
    }
}

// For each axis, a depth-first flood starts from the open cells of the first layer and spreads
// through face neighbours in all six directions, since a path may wind sideways or back before it
// reaches the last layer.
void CoarseCellLattice::find_connections() {
    if (std::all_of(open_.begin(), open_.end(), [](unsigned char o) { return o != 0; })) {
        connected_ = {true, true, true};
        return;
    }
    const size_t stride[3] = {1, size_t(box_[0]), size_t(box_[0]) * size_t(box_[1])};
    std::vector<unsigned char> seen;
    std::vector<size_t> stack;
    for (int axis = 0; axis < 3; ++axis) {
        // Recovers one coordinate from a box index: in a box of 4 x 3 x 2, cell 17 gives 1 along
        // each axis.
        auto along = [&](size_t c, int a) { return int((c / stride[a]) % size_t(box_[a])); };
        seen.assign(open_.size(), 0);
        stack.clear();
        for (size_t c = 0; c < open_.size(); ++c)
            if (open_[c] && along(c, axis) == 0) seen[c] = 1, stack.push_back(c);
        bool reached = false;
        while (!stack.empty() && !reached) {
            const size_t c = stack.back();
            stack.pop_back();
            // Tested when a cell is popped, so a box one cell thick along the axis connects as
            // soon as it has an open cell. Cells are marked as seen when pushed, which keeps them
            // from entering the stack twice.
            reached = along(c, axis) + 1 == box_[axis];
            for (int a = 0; a < 3; ++a) {
                const int at = along(c, a);
                if (at > 0 && open_[c - stride[a]] && !seen[c - stride[a]])
                    seen[c - stride[a]] = 1, stack.push_back(c - stride[a]);
                if (at + 1 < box_[a] && open_[c + stride[a]] && !seen[c + stride[a]])
                    seen[c + stride[a]] = 1, stack.push_back(c + stride[a]);
            }
        }
        connected_[size_t(axis)] = reached;
    }
}

CoarseCellLattice::Parts CoarseCellLattice::parts(int extent, int n, bool fixed) {
    const int m = n <= 0 ? extent : fixed ? n : std::min(n, extent);
    Parts p(static_cast<size_t>(m));
    for (int s = 0; s < m; ++s) {
        if (!fixed || m == extent) {
            // Integer bounds spread the remainder: 7 cells in 3 groups give cells 0-1, 2-3 and
            // 4-6. As m does not exceed the extent here, no group is empty.
            for (int at = s * extent / m; at < (s + 1) * extent / m; ++at)
                p[size_t(s)].push_back({at, 1.0});
            continue;
        }
        // In units of 1 / m of a fine cell, so that the shares are exact.
        const long from = long(s) * extent, to = long(s + 1) * extent;
        // With 5 cells in 2 parts, the first part spans 0 to 5 in half cells and takes cells 0 and
        // 1 whole and half of cell 2; the second takes the other half and cells 3 and 4. More
        // parts than cells also works: 2 cells in 3 parts give the middle part a third of each.
        for (long at = from / m; at * m < to; ++at) {
            const long overlap = std::min(to, (at + 1) * m) - std::max(from, at * m);
            if (overlap > 0) p[size_t(s)].push_back({int(at), double(overlap) / m});
        }
    }
    return p;
}

void CoarseCellLattice::resample(const Parts (&p)[3]) {
    for (int a = 0; a < 3; ++a) n_[size_t(a)] = int(p[a].size());
    const size_t cells = size_t(n_[0]) * size_t(n_[1]) * size_t(n_[2]);
    for (int a = 0; a < 3; ++a) {
        k_[a].assign(cells, 0);
        d_[a].assign(cells, 0);
    }
    auto box_index = [&](int i, int j, int k) {
        return size_t(i) + size_t(box_[0]) * (size_t(j) + size_t(box_[1]) * size_t(k));
    };
    std::vector<double> sk[3], sd[3];
    size_t at = 0;
    for (int k = 0; k < n_[2]; ++k)
        for (int j = 0; j < n_[1]; ++j)
            for (int i = 0; i < n_[0]; ++i, ++at) {
                const std::vector<Piece>* q[3] = {&p[0][size_t(i)], &p[1][size_t(j)],
                                                  &p[2][size_t(k)]};
                // With one piece per axis there is nothing to average: the permeability is copied
                // and the size shrinks by the share, so no solve is run.
                if (q[0]->size() == 1 && q[1]->size() == 1 && q[2]->size() == 1) {
                    const size_t b = box_index((*q[0])[0].at, (*q[1])[0].at, (*q[2])[0].at);
                    for (int a = 0; a < 3; ++a) {
                        k_[a][at] = box_k_[a][b];
                        d_[a][at] = box_d_[a][b] * (*q[a])[0].share;
                    }
                    continue;
                }
                const int sn[3] = {int(q[0]->size()), int(q[1]->size()), int(q[2]->size())};
                const size_t count = size_t(sn[0]) * size_t(sn[1]) * size_t(sn[2]);
                for (int a = 0; a < 3; ++a) {
                    sk[a].resize(count);
                    sd[a].resize(count);
                }
                size_t s = 0;
                for (const Piece& z : *q[2])
                    for (const Piece& y : *q[1])
                        for (const Piece& x : *q[0]) {
                            const size_t b = box_index(x.at, y.at, z.at);
                            const double share[3] = {x.share, y.share, z.share};
                            for (int a = 0; a < 3; ++a) {
                                sk[a][s] = box_k_[a][b];
                                sd[a][s] = box_d_[a][b] * share[a];
                            }
                            ++s;
                        }
                const PermeabilityBlock sub = block_of(sn, sk, sd);
                // Measured on public models against the solve on the fine cells, with at most
                // 3 sub-cells per axis (median / largest difference along I, J, K): a local
                // sealed-sides solve 1.5 / 13 %, 6.5 / 59 %, 5.7 / 68 % on SPE9 (groups of
                // 4 x 5 x 5) and 8.2 / 51 %, 0, 8.4 / 350 % on SPE10 model 1 (10 x 1 x 5); the
                // lower Cardwell-Parsons bound (harmonic along the flow, arithmetic across)
                // 1.5 / 12 %, 8.9 / 54 %, 6.3 / 61 % and 11 / 71 %, 0, 8.0 / 350 %; their
                // geometric mean and the upper bound do worse along J and K.
                const PressureSolver::Result r = PressureSolver::effectivePermeability(sub, {});
                // One sub-cell that fails to converge marks the whole lattice, but its value is
                // still used if the result is valid.
                converged_ = converged_ && r.converged;
                for (int a = 0; a < 3; ++a) {
                    k_[a][at] = r.valid ? r.k[size_t(a)] : std::nan("");
                    double length = 0;
                    for (double h : sd[a]) length += h;
                    d_[a][at] = length * sn[a] / double(count);
                }
            }
}

bool CoarseCellLattice::build(const Fine& fine, std::span<const long> cells, bool fixed,
                              const std::array<int, 3>& n) {
    // The object can be reused for one coarse cell after another, so the flags are reset before
    // the first early return.
    gaps_ = false;
    converged_ = true;
    connected_ = {false, false, false};
    if (cells.empty()) return false;
    const auto& g = *fine.geometry;
    int lo[3] = {g.ni(), g.nj(), g.nk()}, hi[3] = {-1, -1, -1};
    for (long f : cells) {
        const int ijk[3] = {int(f % g.ni()), int((f / g.ni()) % g.nj()),
                            int(f / (long(g.ni()) * g.nj()))};
        for (int a = 0; a < 3; ++a)
            lo[a] = std::min(lo[a], ijk[a]), hi[a] = std::max(hi[a], ijk[a]);
    }
    // The box must be known before read_box(), which sizes and indexes its arrays by it.
    for (int a = 0; a < 3; ++a) box_[size_t(a)] = hi[a] - lo[a] + 1;
    read_box(fine, cells, lo);
    if (std::none_of(open_.begin(), open_.end(), [](unsigned char o) { return o != 0; }))
        return false;
    find_connections();
    const Parts p[3] = {parts(box_[0], n[0], fixed), parts(box_[1], n[1], fixed),
                        parts(box_[2], n[2], fixed)};
    bool whole = true;
    // Equal counts are enough: when an axis has as many sub-cells as box cells, parts() gives each
    // sub-cell exactly one whole cell.
    for (int a = 0; a < 3; ++a) whole = whole && int(p[a].size()) == box_[size_t(a)];
    if (whole) {
        // The fine cells themselves.
        n_ = box_;
        // Swapping avoids a copy. The box arrays are left with old contents, which the next
        // read_box() overwrites.
        for (int a = 0; a < 3; ++a) {
            k_[a].swap(box_k_[a]);
            d_[a].swap(box_d_[a]);
        }
        return true;
    }
    resample(p);
    return true;
}

// Meaningful only after a build() that returned true; a failed build leaves the lattice arrays as
// they were before.
PermeabilityBlock CoarseCellLattice::block() const {
    return block_of(n_.data(), k_, d_);
}

}  // namespace Durvex
