#include "PressureSolver.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Durvex {

namespace {

struct Link {
    std::size_t a, b;
    double t;
};

// One fixed-pressure face of a cell.
struct Fixed {
    std::size_t cell;
    double t;
    double pressure;
    int role;  // 0 inlet, 1 outlet, 2 side
};

double halfTransmissibility(const PermeabilityBlock& b, int axis, std::size_t c) {
    return b.area(axis, c) * b.perm(axis, c) / (0.5 * b.size(axis, c));
}

struct AxisProblem {
    std::vector<Link> links;
    std::vector<Fixed> fixed;
    double length = 0.0;
    double area = 0.0;
};

AxisProblem buildProblem(const PermeabilityBlock& b, int flowAxis, PressureSolver::Boundary bc) {
    AxisProblem pb;
    const std::array<int, 3> n = b.dims();
    const std::array<std::size_t, 3> stride{1, static_cast<std::size_t>(b.nx),
                                            static_cast<std::size_t>(b.nx) * b.ny};
    const std::size_t cells = b.cellCount();
    const std::size_t lines = cells / static_cast<std::size_t>(n[flowAxis]);

    // Position of each cell centre along the flow axis, relative to its line's length.
    std::vector<double> relative(cells, 0.0);
    std::vector<double> lineLength;
    std::vector<double> lineArea;
    for (int k = 0; k < b.nz; ++k)
        for (int j = 0; j < b.ny; ++j)
            for (int i = 0; i < b.nx; ++i) {
                const std::array<int, 3> ijk{i, j, k};
                if (ijk[flowAxis] != 0) continue;
                const std::size_t first = b.index(i, j, k);
                double s = 0.0, area = 0.0;
                for (int m = 0; m < n[flowAxis]; ++m) {
                    const std::size_t c = first + m * stride[flowAxis];
                    relative[c] = s + 0.5 * b.size(flowAxis, c);
                    s += b.size(flowAxis, c);
                    area += b.area(flowAxis, c);
                }
                for (int m = 0; m < n[flowAxis]; ++m) relative[first + m * stride[flowAxis]] /= s;
                lineLength.push_back(s);
                lineArea.push_back(area / n[flowAxis]);
            }
    for (std::size_t l = 0; l < lines; ++l) {
        pb.length += lineLength[l] / static_cast<double>(lines);
        pb.area += lineArea[l];
    }

    for (int k = 0; k < b.nz; ++k)
        for (int j = 0; j < b.ny; ++j)
            for (int i = 0; i < b.nx; ++i) {
                const std::array<int, 3> ijk{i, j, k};
                const std::size_t c = b.index(i, j, k);
                for (int axis = 0; axis < 3; ++axis) {
                    if (ijk[axis] + 1 < n[axis]) {
                        const std::size_t d = c + stride[axis];
                        const double k1 = b.perm(axis, c), k2 = b.perm(axis, d);
                        if (k1 > 0.0 && k2 > 0.0) {
                            const double area = 0.5 * (b.area(axis, c) + b.area(axis, d));
                            const double t =
                                area / (0.5 * b.size(axis, c) / k1 + 0.5 * b.size(axis, d) / k2);
                            pb.links.push_back({c, d, t});
                        }
                    }
                    const double tb = halfTransmissibility(b, axis, c);
                    if (tb <= 0.0) continue;
                    const bool low = ijk[axis] == 0, high = ijk[axis] + 1 == n[axis];
                    if (axis == flowAxis) {
                        if (low) pb.fixed.push_back({c, tb, 1.0, 0});
                        if (high) pb.fixed.push_back({c, tb, 0.0, 1});
                    } else if (bc == PressureSolver::Boundary::Linear ||
                               (bc == PressureSolver::Boundary::LinearLateral && axis != 2)) {
                        const double p = 1.0 - relative[c];
                        if (low) pb.fixed.push_back({c, tb, p, 2});
                        if (high) pb.fixed.push_back({c, tb, p, 2});
                    }
                }
            }
    return pb;
}

// Cells reached from a fixed-pressure face through positive transmissibilities.
std::vector<bool> connectedCells(std::size_t cells, const AxisProblem& pb) {
    std::vector<std::vector<std::size_t>> adjacent(cells);
    for (const Link& l : pb.links) {
        adjacent[l.a].push_back(l.b);
        adjacent[l.b].push_back(l.a);
    }
    std::vector<bool> reached(cells, false);
    std::vector<std::size_t> stack;
    for (const Fixed& f : pb.fixed) {
        if (!reached[f.cell]) {
            reached[f.cell] = true;
            stack.push_back(f.cell);
        }
    }
    while (!stack.empty()) {
        const std::size_t c = stack.back();
        stack.pop_back();
        for (std::size_t d : adjacent[c]) {
            if (!reached[d]) {
                reached[d] = true;
                stack.push_back(d);
            }
        }
    }
    return reached;
}

}  // namespace

PressureSolver::Result PressureSolver::effectivePermeability(const PermeabilityBlock& block,
                                                             const Options& options) {
    Result result;
    if (!block.isValid()) return result;
    result.valid = true;
    result.converged = true;
    const std::size_t cells = block.cellCount();

    for (int axis = 0; axis < 3; ++axis) {
        const AxisProblem pb = buildProblem(block, axis, options.boundary);
        const std::vector<bool> active = connectedCells(cells, pb);
        std::vector<std::size_t> unknown(cells, 0);
        std::size_t n = 0;
        for (std::size_t c = 0; c < cells; ++c)
            if (active[c]) unknown[c] = n++;
        if (n == 0) continue;

        std::vector<std::map<std::size_t, double>> rows(n);
        std::vector<double> rhs(n, 0.0);
        for (const Link& l : pb.links) {
            if (!active[l.a]) continue;  // both ends share their connectivity
            const std::size_t i = unknown[l.a], j = unknown[l.b];
            rows[i][i] += l.t;
            rows[j][j] += l.t;
            rows[i][j] -= l.t;
            rows[j][i] -= l.t;
        }
        for (const Fixed& f : pb.fixed) {
            const std::size_t i = unknown[f.cell];
            rows[i][i] += f.t;
            rhs[i] += f.t * f.pressure;
        }
        SparseSpdSolver::Matrix a;
        a.n = n;
        a.rowStart.push_back(0);
        for (const auto& row : rows) {
            for (const auto& [col, value] : row) {
                a.cols.push_back(col);
                a.values.push_back(value);
            }
            a.rowStart.push_back(a.cols.size());
        }

        std::vector<double> p;
        SparseSpdSolver::Report report;
        if (options.method == Method::Direct) {
            report = SparseSpdSolver::direct(a, rhs, p);
        } else {
            const int cap = options.maxIterations > 0 ? options.maxIterations
                                                      : std::max(100, static_cast<int>(10 * n));
            report = SparseSpdSolver::conjugateGradient(a, rhs, p, options.preconditioner,
                                                        options.tolerance, cap);
        }
        result.iterations[axis] = report.iterations;
        if (!report.converged) result.converged = false;
        if (p.size() != n) continue;

        double inflow = 0.0, outflow = 0.0;
        for (const Fixed& f : pb.fixed) {
            const double pc = p[unknown[f.cell]];
            if (f.role == 0) inflow += f.t * (f.pressure - pc);
            if (f.role == 1) outflow += f.t * (pc - f.pressure);
        }
        result.k[axis] = std::max(0.0, 0.5 * (inflow + outflow) * pb.length / pb.area);
    }
    return result;
}

}  // namespace Durvex
