#include "PressureSolver.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <vector>

namespace Durvex {

namespace {

// Blocks of fewer cells solve their three axes one after the other: each solve is too short to
// be worth a task.
constexpr std::size_t kParallelAxesFrom = 4096;
// The work arrays of blocks up to this size stay with their thread for the next block; larger
// blocks (a whole model) release theirs when done.
constexpr std::size_t kKeptUpTo = 65536;

double halfTransmissibility(const PermeabilityBlock& b, int axis, std::size_t c) {
    return b.area(axis, c) * b.perm(axis, c) / (0.5 * b.size(axis, c));
}

// The lattice of a block: strides and, per axis, the transmissibility between each cell and its
// next neighbour along that axis (0 at the last cell, or when either cell has no permeability).
struct Lattice {
    std::array<int, 3> n{};
    std::array<std::size_t, 3> stride{};
    std::array<std::vector<double>, 3> t;

    void build(const PermeabilityBlock& b) {
        n = b.dims();
        stride = {1, std::size_t(b.nx), std::size_t(b.nx) * std::size_t(b.ny)};
        const std::size_t cells = b.cellCount();
        for (int axis = 0; axis < 3; ++axis) {
            std::vector<double>& ta = t[std::size_t(axis)];
            ta.assign(cells, 0.0);
            const std::size_t s = stride[std::size_t(axis)];
            const std::size_t span = s * std::size_t(n[std::size_t(axis)]);
            for (std::size_t c = 0; c < cells; ++c) {
                if ((c % span) / s + 1 >= std::size_t(n[std::size_t(axis)])) continue;
                const std::size_t d = c + s;
                const double k1 = b.perm(axis, c), k2 = b.perm(axis, d);
                if (!(k1 > 0.0 && k2 > 0.0)) continue;
                const double area = 0.5 * (b.area(axis, c) + b.area(axis, d));
                ta[c] = area / (0.5 * b.size(axis, c) / k1 + 0.5 * b.size(axis, d) / k2);
            }
        }
    }
};

// The arrays of one axis solve, kept per thread from one solve to the next.
struct AxisWork {
    std::vector<double> relative;  // cell centre along its line, over the line's length
    std::vector<int> unknown;      // per cell its unknown, -1 for a cell out of the solve
    std::vector<std::size_t> stack;
    SparseSpdSolver::Matrix a;
    SparseSpdSolver::Vector rhs, p;
};

struct AxisSolve {
    double k = 0.0;
    bool converged = true;
    int iterations = 0;
};

AxisSolve solveAxis(const PermeabilityBlock& b, const Lattice& lat, int flow,
                    const PressureSolver::Options& options) {
    thread_local AxisWork w;
    struct Release {  // the arrays of a large block, on every way out
        AxisWork& w;
        bool large;
        ~Release() {
            if (large) w = AxisWork{};
        }
    } release{w, b.cellCount() > kKeptUpTo};
    AxisSolve out;
    const std::array<int, 3>& n = lat.n;
    const std::array<std::size_t, 3>& stride = lat.stride;
    const std::size_t cells = b.cellCount();
    const std::size_t sf = stride[std::size_t(flow)];
    const int nf = n[std::size_t(flow)];
    const std::size_t lines = cells / std::size_t(nf);
    const bool linear = options.boundary != PressureSolver::Boundary::Sealed;
    // Side faces held at the linear pressure: none, all, or those not normal to K.
    auto fixedSide = [&](int axis) {
        return axis != flow &&
               (options.boundary == PressureSolver::Boundary::Linear ||
                (options.boundary == PressureSolver::Boundary::LinearLateral && axis != 2));
    };

    // Lines along the flow axis: mean length, total cross-section, relative centre positions.
    w.relative.resize(cells);
    double length = 0.0, area = 0.0;
    for (std::size_t c = 0; c < cells; ++c) {
        if ((c / sf) % std::size_t(nf) != 0) continue;  // first cell of its line
        double s = 0.0, lineArea = 0.0;
        for (int m = 0; m < nf; ++m) {
            const std::size_t d = c + std::size_t(m) * sf;
            w.relative[d] = s + 0.5 * b.size(flow, d);
            s += b.size(flow, d);
            lineArea += b.area(flow, d);
        }
        for (int m = 0; m < nf; ++m) w.relative[c + std::size_t(m) * sf] /= s;
        length += s / static_cast<double>(lines);
        area += lineArea / nf;
    }

    // Calls f(t, pressure, role) for each fixed-pressure face of cell c with i, j, k at ijk; role
    // 0 inlet, 1 outlet, 2 side.
    auto forFixedFaces = [&](std::size_t c, const std::array<int, 3>& ijk, auto&& f) {
        for (int axis = 0; axis < 3; ++axis) {
            const bool side = fixedSide(axis);
            if (axis != flow && !side) continue;
            const bool low = ijk[std::size_t(axis)] == 0,
                       high = ijk[std::size_t(axis)] + 1 == n[std::size_t(axis)];
            if (!low && !high) continue;
            const double tb = halfTransmissibility(b, axis, c);
            if (!(tb > 0.0)) continue;
            if (side) {
                const double p = 1.0 - w.relative[c];
                if (low) f(tb, p, 2);
                if (high) f(tb, p, 2);
            } else {
                if (low) f(tb, 1.0, 0);
                if (high) f(tb, 0.0, 1);
            }
        }
    };
    auto forEachCell = [&](auto&& f) {
        std::size_t c = 0;
        for (int k = 0; k < n[2]; ++k)
            for (int j = 0; j < n[1]; ++j)
                for (int i = 0; i < n[0]; ++i, ++c) f(c, std::array<int, 3>{i, j, k});
    };

    // The cells joined to a fixed-pressure face through positive transmissibilities.
    w.unknown.assign(cells, -1);
    w.stack.clear();
    forEachCell([&](std::size_t c, const std::array<int, 3>& ijk) {
        bool fixed = false;
        forFixedFaces(c, ijk, [&](double, double, int) { fixed = true; });
        if (fixed) {
            w.unknown[c] = 0;
            w.stack.push_back(c);
        }
    });
    while (!w.stack.empty()) {
        const std::size_t c = w.stack.back();
        w.stack.pop_back();
        for (int axis = 0; axis < 3; ++axis) {
            const std::size_t s = stride[std::size_t(axis)];
            const int at = int((c / s) % std::size_t(n[std::size_t(axis)]));
            if (at + 1 < n[std::size_t(axis)] && lat.t[std::size_t(axis)][c] > 0.0 &&
                w.unknown[c + s] < 0) {
                w.unknown[c + s] = 0;
                w.stack.push_back(c + s);
            }
            if (at > 0 && lat.t[std::size_t(axis)][c - s] > 0.0 && w.unknown[c - s] < 0) {
                w.unknown[c - s] = 0;
                w.stack.push_back(c - s);
            }
        }
    }
    int unknowns = 0;
    for (int& u : w.unknown)
        if (u == 0) u = unknowns++;
    if (unknowns == 0) return out;

    // Compressed rows in cell order, columns ascending: the neighbours below along K, J, I, the
    // cell, the neighbours above along I, J, K. Both triangles are stored.
    SparseSpdSolver::Matrix& a = w.a;
    a.resize(unknowns, unknowns);
    a.resizeNonZeros(7 * unknowns);
    int* outer = a.outerIndexPtr();
    int* inner = a.innerIndexPtr();
    double* value = a.valuePtr();
    w.rhs.setZero(unknowns);
    int nz = 0;
    forEachCell([&](std::size_t c, const std::array<int, 3>& ijk) {
        const int row = w.unknown[c];
        if (row < 0) return;
        outer[row] = nz;
        double diagonal = 0.0;
        for (int axis = 2; axis >= 0; --axis) {
            const std::size_t s = stride[std::size_t(axis)];
            if (ijk[std::size_t(axis)] == 0) continue;
            const double t = lat.t[std::size_t(axis)][c - s];
            if (!(t > 0.0)) continue;
            inner[nz] = w.unknown[c - s];
            value[nz++] = -t;
            diagonal += t;
        }
        const int diagonalAt = nz++;
        for (int axis = 0; axis < 3; ++axis) {
            const std::size_t s = stride[std::size_t(axis)];
            if (ijk[std::size_t(axis)] + 1 == n[std::size_t(axis)]) continue;
            const double t = lat.t[std::size_t(axis)][c];
            if (!(t > 0.0)) continue;
            inner[nz] = w.unknown[c + s];
            value[nz++] = -t;
            diagonal += t;
        }
        forFixedFaces(c, ijk, [&](double t, double pressure, int) {
            diagonal += t;
            w.rhs[row] += t * pressure;
        });
        inner[diagonalAt] = row;
        value[diagonalAt] = diagonal;
    });
    outer[unknowns] = nz;
    a.resizeNonZeros(nz);

    SparseSpdSolver::Report report;
    if (options.method == PressureSolver::Method::Direct) {
        report = SparseSpdSolver::direct(a, w.rhs, w.p);
    } else {
        const int cap =
            options.maxIterations > 0 ? options.maxIterations : std::max(100, 10 * unknowns);
        // From the linear pressure drop, the solution of a uniform block: most of the way.
        w.p.resize(unknowns);
        for (std::size_t c = 0; c < cells; ++c)
            if (w.unknown[c] >= 0) w.p[w.unknown[c]] = 1.0 - w.relative[c];
        report = SparseSpdSolver::conjugateGradient(a, w.rhs, w.p, options.preconditioner,
                                                    options.tolerance, cap, options.checkCancel);
    }
    out.iterations = report.iterations;
    out.converged = report.converged;
    if (w.p.size() != unknowns) return out;

    // The flow rate. With sealed sides all the energy dissipated comes in at the inlet, so the
    // rate equals the dissipation sum t (p1 - p2)^2 over links and fixed faces: its error is the
    // square of the solve's (in the energy norm), where the inlet and outlet fluxes err as much
    // as the pressures do. With fixed sides, the mean of the inlet and outlet fluxes.
    double rate = 0.0;
    if (!linear) {
        forEachCell([&](std::size_t c, const std::array<int, 3>& ijk) {
            if (w.unknown[c] < 0) return;
            const double pc = w.p[w.unknown[c]];
            for (int axis = 0; axis < 3; ++axis) {
                const std::size_t s = stride[std::size_t(axis)];
                if (ijk[std::size_t(axis)] + 1 == n[std::size_t(axis)]) continue;
                const double t = lat.t[std::size_t(axis)][c];
                if (!(t > 0.0)) continue;
                const double dp = pc - w.p[w.unknown[c + s]];
                rate += t * dp * dp;
            }
            forFixedFaces(c, ijk, [&](double t, double pressure, int) {
                rate += t * (pc - pressure) * (pc - pressure);
            });
        });
    } else {
        double inflow = 0.0, outflow = 0.0;
        forEachCell([&](std::size_t c, const std::array<int, 3>& ijk) {
            if (w.unknown[c] < 0) return;
            const int along = ijk[std::size_t(flow)];
            if (along != 0 && along + 1 != nf) return;
            const double pc = w.p[w.unknown[c]];
            forFixedFaces(c, ijk, [&](double t, double pressure, int role) {
                if (role == 0) inflow += t * (pressure - pc);
                if (role == 1) outflow += t * (pc - pressure);
            });
        });
        rate = 0.5 * (inflow + outflow);
    }
    out.k = std::max(0.0, rate * length / area);
    return out;
}

}  // namespace

PressureSolver::Result PressureSolver::effectivePermeability(const PermeabilityBlock& block,
                                                             const Options& options) {
    Result result;
    if (!block.isValid()) return result;
    result.valid = true;
    result.converged = true;
    // Kept per thread; the axis solves below run in an isolated arena, so this thread takes on
    // no other block's work while it waits for them.
    // (A reference, not the name: on another thread the name is that thread's lattice.)
    thread_local Lattice threadLattice;
    Lattice& lattice = threadLattice;
    struct Release {  // the arrays of a large block, also when a solve was stopped
        Lattice& lattice;
        bool large;
        ~Release() {
            if (large) lattice = Lattice{};
        }
    } release{lattice, block.cellCount() > kKeptUpTo};
    lattice.build(block);
    std::array<AxisSolve, 3> axes;
    auto solve = [&](std::size_t axis) {
        axes[axis] = solveAxis(block, lattice, int(axis), options);
    };
    if (block.cellCount() < kParallelAxesFrom) {
        for (std::size_t axis = 0; axis < 3; ++axis) solve(axis);
    } else {
        // One task per axis, taken up by whichever thread is free: on two threads the first to
        // finish its axis takes the third.
        tbb::this_task_arena::isolate([&] {
            tbb::parallel_for(
                tbb::blocked_range<std::size_t>(0, 3, 1),
                [&](const tbb::blocked_range<std::size_t>& axes) {
                    for (std::size_t axis = axes.begin(); axis < axes.end(); ++axis) solve(axis);
                },
                tbb::simple_partitioner());
        });
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        result.k[axis] = axes[axis].k;
        result.iterations[axis] = axes[axis].iterations;
        result.converged = result.converged && axes[axis].converged;
    }
    return result;
}

}  // namespace Durvex
