#include "WholeGridFlow.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <cmath>

#include "FaceMultipliers.h"
#include "SGrid.h"
#include "TwoPointFlow.h"

namespace Durvex {

namespace {

using Range = tbb::blocked_range<size_t>;

// The given transmissibilities in place of the computed ones, where both cells flow; a value
// that cannot be a transmissibility (missing, negative, not finite) joins nothing.
void take_links(TwoPointFlow::Box& m, const std::array<const Orvane::GridProperty*, 3>& t) {
    for (size_t a = 0; a < 3; ++a) {
        std::vector<double>& link = m.link[a];
        const Orvane::GridProperty& p = *t[a];
        for (size_t c = 0; c < m.cells; ++c) {
            if (!(link[c] > 0)) continue;
            const double v = p.values()[c];
            link[c] = p.has_value(c) && std::isfinite(v) && v >= 0 ? v : 0.0;
        }
    }
}

}  // namespace

WholeGridFlow::Result WholeGridFlow::effective_permeability(
    const Orvane::SGrid& grid, const std::vector<unsigned char>& selected,
    const std::array<const Orvane::GridProperty*, 3>& k,
    const std::array<const Orvane::GridProperty*, 3>* transmissibility) {
    TwoPointFlow::Box m;
    const TwoPointFlow::CellPass pass = TwoPointFlow::read(grid, selected, k, m);
    Result result;
    TwoPointFlow::build_links(m, transmissibility
                                     ? std::array<std::vector<double>, 3>{}
                                     : FaceMultipliers::of(grid, result.ignored_multipliers));
    if (transmissibility) take_links(m, *transmissibility);
    result.impermeable = pass.impermeable;
    for (size_t a = 0; a < 3; ++a) result.mean[a] = pass.usable ? pass.sum[a] / pass.usable : 0.0;
    std::array<TwoPointFlow::Solution, 3> axes;
    // One task per axis, taken up by whichever thread is free; this thread takes on no other
    // work while it waits for them.
    tbb::this_task_arena::isolate([&] {
        tbb::parallel_for(
            Range(0, 3, 1),
            [&](const Range& r) {
                for (size_t a = r.begin(); a < r.end(); ++a)
                    axes[a] = TwoPointFlow::solve(m, int(a), tolerance, false);
            },
            tbb::simple_partitioner());
    });
    for (size_t a = 0; a < 3; ++a) {
        const TwoPointFlow::Solution& s = axes[a];
        result.k[a] = s.conductance > 0 ? s.rate / s.conductance : 0.0;
        result.converged = result.converged && axes[a].converged;
    }
    return result;
}

}  // namespace Durvex
