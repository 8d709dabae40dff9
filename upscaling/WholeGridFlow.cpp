#include "WholeGridFlow.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <cmath>

#include "CoarseCellLattice.h"
#include "SGrid.h"

namespace Durvex {

WholeGridFlow::Result WholeGridFlow::effective_permeability(
    const Orvane::SGrid& grid, const std::vector<unsigned char>& selected,
    const std::array<const Orvane::GridProperty*, 3>& k) {
    const Orvane::SGridGeometry& g = grid.geometry();
    const size_t n = g.cell_count();
    const bool isotropic = k[1] == k[0] && k[2] == k[0];
    std::array<std::vector<double>, 3> perm, size;
    for (int a = 0; a < 3; ++a) {
        if (a == 0 || !isotropic) perm[size_t(a)].resize(n);
        size[size_t(a)].resize(n);
    }
    // A cell of no thickness still needs a positive size for the block; it carries no flow.
    constexpr double kSmallest = 1e-12;
    Result result;
    result.impermeable = tbb::parallel_reduce(
        tbb::blocked_range<size_t>(0, size_t(g.nj()) * size_t(g.nk())), size_t(0),
        [&](const tbb::blocked_range<size_t>& rows, size_t count) {
            for (size_t row = rows.begin(); row < rows.end(); ++row) {
                const int j = int(row % size_t(g.nj())), kk = int(row / size_t(g.nj()));
                for (int i = 0; i < g.ni(); ++i) {
                    const size_t c = g.cell_index(i, j, kk);
                    const std::array<double, 3> h = CoarseCellLattice::cell_sizes(g, i, j, kk);
                    bool flows = selected[c] != 0;
                    for (int a = 0; a < 3; ++a) {
                        size[size_t(a)][c] = std::isfinite(h[size_t(a)])
                                                 ? std::max(h[size_t(a)], kSmallest)
                                                 : kSmallest;
                        flows = flows && h[size_t(a)] > 0;
                    }
                    bool usable = true;
                    for (int a = 0; a < 3; ++a) {
                        if (perm[size_t(a)].empty()) continue;
                        const Orvane::GridProperty& p = *k[size_t(a)];
                        const double v = p.values()[c];
                        const bool ok = p.has_value(c) && std::isfinite(v) && v >= 0;
                        usable = usable && ok;
                        perm[size_t(a)][c] = flows && ok ? v : 0.0;
                    }
                    if (selected[c] && !usable) {
                        ++count;
                        for (std::vector<double>& v : perm)
                            if (!v.empty()) v[c] = 0.0;
                    }
                }
            }
            return count;
        },
        [](size_t a, size_t b) { return a + b; });

    PermeabilityBlock block;
    block.nx = g.ni();
    block.ny = g.nj();
    block.nz = g.nk();
    block.kx = perm[0];
    block.ky = perm[1];
    block.kz = perm[2];
    block.dx = size[0];
    block.dy = size[1];
    block.dz = size[2];
    PressureSolver::Options options;
    options.boundary = PressureSolver::Boundary::Sealed;
    // A figure read in percent: this residual leaves it exact to far better, in fewer iterations.
    options.tolerance = 1e-6;
    result.solve = PressureSolver::effectivePermeability(block, options);
    return result;
}

}  // namespace Durvex
