#include "TwoPointFlow.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <cmath>

#include "CoarseCellLattice.h"
#include "PercentageJobTracer.h"
#include "SGrid.h"
#include "SparseSpdSolver.h"

namespace Durvex {

namespace {

using Range = tbb::blocked_range<size_t>;

enum : unsigned char { kInlet = 1, kOutlet = 2 };

}  // namespace

void TwoPointFlow::Box::resize(const std::array<int, 3>& counts) {
    n = counts;
    stride = {1, size_t(n[0]), size_t(n[0]) * size_t(n[1])};
    cells = size_t(n[0]) * size_t(n[1]) * size_t(n[2]);
    region.assign(cells, 0);
    for (size_t a = 0; a < 3; ++a) {
        h[a].assign(cells, 0.0);
        k[a].assign(cells, 0.0);
        link[a].assign(cells, 0.0);
    }
}

TwoPointFlow::Box TwoPointFlow::Box::part(const std::array<int, 3>& first,
                                          const std::array<int, 3>& last) const {
    Box b;
    b.resize({last[0] - first[0] + 1, last[1] - first[1] + 1, last[2] - first[2] + 1});
    size_t c = 0;
    for (int z = first[2]; z <= last[2]; ++z)
        for (int y = first[1]; y <= last[1]; ++y)
            for (int x = first[0]; x <= last[0]; ++x, ++c) {
                const size_t from = size_t(x) + size_t(y) * stride[1] + size_t(z) * stride[2];
                const int at[3] = {x, y, z};
                b.region[c] = region[from];
                for (size_t a = 0; a < 3; ++a) {
                    b.h[a][c] = h[a][from];
                    b.k[a][c] = k[a][from];
                    b.link[a][c] = at[a] < last[a] ? link[a][from] : 0.0;
                }
            }
    return b;
}

TwoPointFlow::CellPass TwoPointFlow::read(const Orvane::SGrid& grid,
                                          const std::vector<unsigned char>& selected,
                                          const std::array<const Orvane::GridProperty*, 3>& k,
                                          Box& m) {
    const Orvane::SGridGeometry& g = grid.geometry();
    m.resize({g.ni(), g.nj(), g.nk()});
    return tbb::parallel_deterministic_reduce(
        Range(0, size_t(g.nj()) * size_t(g.nk()), 16), CellPass{},
        [&](const Range& rows, CellPass pass) {
            for (size_t row = rows.begin(); row < rows.end(); ++row) {
                const int j = int(row % size_t(g.nj())), kk = int(row / size_t(g.nj()));
                for (int i = 0; i < g.ni(); ++i) {
                    const size_t c = g.cell_index(i, j, kk);
                    const std::array<double, 3> h = CoarseCellLattice::cell_sizes(g, i, j, kk);
                    bool sized = true;
                    for (size_t a = 0; a < 3; ++a) {
                        const bool ok = std::isfinite(h[a]) && h[a] > 0;
                        m.h[a][c] = ok ? h[a] : 0.0;
                        sized = sized && ok;
                    }
                    const bool in = selected[c] != 0 && sized;
                    m.region[c] = in;
                    bool usable = true;
                    std::array<double, 3> v{};
                    for (size_t a = 0; a < 3; ++a) {
                        const Orvane::GridProperty& p = *k[a];
                        v[a] = p.values()[c];
                        usable = usable && p.has_value(c) && std::isfinite(v[a]) && v[a] >= 0;
                    }
                    for (size_t a = 0; a < 3; ++a) m.k[a][c] = in && usable ? v[a] : 0.0;
                    if (selected[c] && !usable) ++pass.impermeable;
                    if (in && usable) {
                        ++pass.usable;
                        for (size_t a = 0; a < 3; ++a) pass.sum[a] += v[a];
                    }
                }
            }
            return pass;
        },
        [](CellPass a, const CellPass& b) {
            a.impermeable += b.impermeable;
            a.usable += b.usable;
            for (size_t x = 0; x < 3; ++x) a.sum[x] += b.sum[x];
            return a;
        });
}

void TwoPointFlow::build_links(Box& m, const std::array<std::vector<double>, 3>& multipliers) {
    for (int a = 0; a < 3; ++a) {
        std::vector<double>& t = m.link[size_t(a)];
        t.assign(m.cells, 0.0);
        const size_t s = m.stride[size_t(a)];
        const std::vector<double>& k = m.k[size_t(a)];
        const std::vector<double>& h = m.h[size_t(a)];
        const std::vector<double>& mult = multipliers[size_t(a)];
        tbb::parallel_for(Range(0, m.cells, 1 << 14), [&](const Range& r) {
            for (size_t c = r.begin(); c < r.end(); ++c) {
                if (m.at(c, a) + 1 >= m.n[size_t(a)] || !(k[c] > 0 && k[c + s] > 0)) continue;
                const double area = 0.5 * (m.area(a, c) + m.area(a, c + s));
                t[c] = area / (0.5 * h[c] / k[c] + 0.5 * h[c + s] / k[c + s]);
                if (!mult.empty()) t[c] *= mult[c];
            }
        });
    }
}

TwoPointFlow::Solution TwoPointFlow::solve(const Box& m, int flow, double tolerance,
                                           bool keep_pressure) {
    Solution out;
    const size_t s = m.stride[size_t(flow)];
    const int n = m.n[size_t(flow)];
    // Per line: its inlet and outlet cells, the relative position of its cells' centres between
    // them (the first guess of the pressure is linear along the line) and its tube conductance.
    std::vector<unsigned char> ends(m.cells, 0);
    std::vector<double> relative(m.cells, 0.0);
    double& conductance = out.conductance;
    for (size_t c0 = 0; c0 < m.cells; ++c0) {
        if (m.at(c0, flow) != 0) continue;
        int first = -1, last = -1, count = 0;
        double area = 0;
        for (int p = 0; p < n; ++p) {
            const size_t c = c0 + size_t(p) * s;
            if (!m.region[c]) continue;
            if (first < 0) first = p;
            last = p;
            area += m.area(flow, c);
            ++count;
        }
        if (first < 0) continue;
        double length = 0;
        for (int p = first; p <= last; ++p) {
            const size_t c = c0 + size_t(p) * s;
            relative[c] = length + 0.5 * m.h[size_t(flow)][c];
            length += m.h[size_t(flow)][c];
        }
        for (int p = first; p <= last; ++p) relative[c0 + size_t(p) * s] /= length;
        conductance += area / count / length;
        ends[c0 + size_t(first) * s] |= kInlet;
        ends[c0 + size_t(last) * s] |= kOutlet;
    }
    if (!(conductance > 0)) return out;

    // The cells joined through positive transmissibilities to a flowing inlet face and to a
    // flowing outlet face: the others sit at the pressure of the faces they reach and carry
    // nothing.
    std::vector<unsigned char> reach(m.cells, 0);
    std::vector<size_t> stack;
    for (unsigned char side : {kInlet, kOutlet}) {
        for (size_t c = 0; c < m.cells; ++c)
            if ((ends[c] & side) && m.face(flow, c) > 0) {
                reach[c] |= side;
                stack.push_back(c);
            }
        while (!stack.empty()) {
            const size_t c = stack.back();
            stack.pop_back();
            for (int a = 0; a < 3; ++a) {
                const size_t sa = m.stride[size_t(a)];
                const std::vector<double>& t = m.link[size_t(a)];
                if (t[c] > 0 && !(reach[c + sa] & side)) {
                    reach[c + sa] |= side;
                    stack.push_back(c + sa);
                }
                if (m.at(c, a) > 0 && t[c - sa] > 0 && !(reach[c - sa] & side)) {
                    reach[c - sa] |= side;
                    stack.push_back(c - sa);
                }
            }
        }
    }
    std::vector<int> unknown(m.cells, -1);
    int unknowns = 0;
    for (size_t c = 0; c < m.cells; ++c)
        if (reach[c] == (kInlet | kOutlet)) unknown[c] = unknowns++;
    if (unknowns == 0) return out;  // no path from inlet to outlet: exactly no flow
    reach = {};

    // Compressed rows in cell order, both triangles, columns ascending: the neighbours below
    // along K, J, I, the cell, the neighbours above along I, J, K.
    SparseSpdSolver::Matrix a(unknowns, unknowns);
    a.resizeNonZeros(7 * size_t(unknowns));
    int* outer = a.outerIndexPtr();
    int* inner = a.innerIndexPtr();
    double* value = a.valuePtr();
    SparseSpdSolver::Vector rhs = SparseSpdSolver::Vector::Zero(unknowns);
    SparseSpdSolver::Vector p(unknowns);
    int nz = 0;
    for (size_t c = 0; c < m.cells; ++c) {
        const int row = unknown[c];
        if (row < 0) continue;
        outer[row] = nz;
        double diagonal = 0;
        for (int b = 2; b >= 0; --b) {
            const size_t sb = m.stride[size_t(b)];
            if (m.at(c, b) == 0) continue;
            const double t = m.link[size_t(b)][c - sb];
            if (!(t > 0)) continue;
            inner[nz] = unknown[c - sb];
            value[nz++] = -t;
            diagonal += t;
        }
        const int diagonal_at = nz++;
        for (int b = 0; b < 3; ++b) {
            const double t = m.link[size_t(b)][c];
            if (!(t > 0)) continue;
            inner[nz] = unknown[c + m.stride[size_t(b)]];
            value[nz++] = -t;
            diagonal += t;
        }
        const double face = m.face(flow, c);
        if (ends[c] & kInlet) {
            diagonal += face;
            rhs[row] += face;
        }
        if (ends[c] & kOutlet) diagonal += face;
        inner[diagonal_at] = row;
        value[diagonal_at] = diagonal;
        p[row] = 1.0 - relative[c];
    }
    outer[unknowns] = nz;
    a.resizeNonZeros(nz);
    const SparseSpdSolver::Report report = SparseSpdSolver::conjugateGradient(
        a, rhs, p, SparseSpdSolver::Preconditioner::Automatic, tolerance,
        std::max(100, 10 * unknowns), [] { Orvane::PercentageJobTracer::check_current(); });
    out.converged = report.converged;
    if (p.size() != unknowns) return out;

    double rate = 0;
    for (size_t c = 0; c < m.cells; ++c) {
        const int row = unknown[c];
        if (row < 0) continue;
        const double pc = p[row];
        for (int b = 0; b < 3; ++b) {
            const double t = m.link[size_t(b)][c];
            if (!(t > 0)) continue;
            const double dp = pc - p[unknown[c + m.stride[size_t(b)]]];
            rate += t * dp * dp;
        }
        const double face = m.face(flow, c);
        if (ends[c] & kInlet) rate += face * (1.0 - pc) * (1.0 - pc);
        if (ends[c] & kOutlet) rate += face * pc * pc;
    }
    out.rate = rate;
    if (keep_pressure) {
        out.pressure.assign(m.cells, -1.0);
        for (size_t c = 0; c < m.cells; ++c)
            if (unknown[c] >= 0) out.pressure[c] = p[unknown[c]];
    }
    return out;
}

}  // namespace Durvex
