#include "TransmissibilityUpscaler.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "FaceMultipliers.h"
#include "SGrid.h"
#include "SGridCellMapper.h"
#include "TwoPointFlow.h"
#include "WholeGridFlow.h"

namespace Durvex {

namespace {

using Range = tbb::blocked_range<size_t>;

// Per axis and coarse index, the first and last fine index mapped to it (-1, -1: none).
std::array<std::vector<std::pair<int, int>>, 3> blocks(const std::array<std::vector<int>, 3>& map,
                                                       const std::array<int, 3>& coarse) {
    std::array<std::vector<std::pair<int, int>>, 3> out;
    for (size_t a = 0; a < 3; ++a) {
        out[a].assign(size_t(coarse[a]), {-1, -1});
        for (size_t f = 0; f < map[a].size(); ++f) {
            auto& b = out[a][size_t(map[a][f])];
            if (b.first < 0) b.first = int(f);
            b.second = int(f);
        }
    }
    return out;
}

}  // namespace

bool TransmissibilityUpscaler::compute(const Request& r, Result& result, std::string& error) {
    std::array<std::vector<int>, 3> map;
    const SGridCellMapper::Request m{r.fine,      r.coarse,      "parametric",
                                     r.fine_mask, r.coarse_mask, false};
    if (!SGridCellMapper::parametric_axes(m, map, error)) return false;
    const Orvane::SGridGeometry& cg = r.coarse->geometry();
    const std::array<int, 3> cn{cg.ni(), cg.nj(), cg.nk()};
    const auto block = blocks(map, cn);

    TwoPointFlow::Box fine;
    result = Result();
    result.impermeable = TwoPointFlow::read(*r.fine, r.fine_mask, r.k, fine).impermeable;
    TwoPointFlow::build_links(fine, FaceMultipliers::of(*r.fine, result.ignored_multipliers));

    const size_t cells = cg.cell_count();
    const std::array<size_t, 3> stride{1, size_t(cn[0]), size_t(cn[0]) * size_t(cn[1])};
    std::atomic<size_t> pairs{0}, unconverged{0};
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<double>& t = result.t[size_t(axis)];
        t.assign(cells, std::numeric_limits<double>::quiet_NaN());
        const size_t s = stride[size_t(axis)];
        tbb::parallel_for(Range(0, cells, 4), [&](const Range& range) {
            for (size_t c = range.begin(); c < range.end(); ++c) {
                const std::array<int, 3> at{int(c % size_t(cn[0])),
                                            int(c / stride[1] % size_t(cn[1])), int(c / stride[2])};
                if (at[size_t(axis)] + 1 >= cn[size_t(axis)] || !r.coarse_mask[c] ||
                    !r.coarse_mask[c + s])
                    continue;
                std::array<int, 3> first{}, last{};
                bool empty = false;
                for (size_t a = 0; a < 3; ++a) {
                    const auto& lo = block[a][size_t(at[a])];
                    const auto& hi = block[a][size_t(at[a]) + (int(a) == axis ? 1 : 0)];
                    empty = empty || lo.first < 0 || hi.first < 0;
                    first[a] = std::max(0, lo.first - r.border);
                    last[a] = std::min(fine.n[a] - 1, hi.second + r.border);
                }
                ++pairs;
                if (empty) {
                    t[c] = 0;
                    continue;
                }
                const TwoPointFlow::Box box = fine.part(first, last);
                const TwoPointFlow::Solution solution =
                    TwoPointFlow::solve(box, axis, WholeGridFlow::tolerance, true);
                if (!solution.converged) ++unconverged;
                // The bulk-weighted mean pressure of the fine cells of C (side 0) and D (side 1).
                const int split = block[size_t(axis)][size_t(at[size_t(axis)])].second;
                double sum[2] = {0, 0}, weight[2] = {0, 0}, flux = 0;
                for (size_t b = 0; b < solution.pressure.size(); ++b) {
                    if (solution.pressure[b] < 0) continue;
                    const int f = first[size_t(axis)] + box.at(b, axis);
                    const int inner[2] = {box.at(b, (axis + 1) % 3) + first[size_t(axis + 1) % 3],
                                          box.at(b, (axis + 2) % 3) + first[size_t(axis + 2) % 3]};
                    bool inside = true;
                    for (int o = 0; o < 2; ++o) {
                        const auto& own =
                            block[size_t(axis + 1 + o) % 3][size_t(at[size_t(axis + 1 + o) % 3])];
                        inside = inside && inner[o] >= own.first && inner[o] <= own.second;
                    }
                    const auto& lo = block[size_t(axis)][size_t(at[size_t(axis)])];
                    const auto& hi = block[size_t(axis)][size_t(at[size_t(axis)]) + 1];
                    if (!inside || f < lo.first || f > hi.second) continue;
                    const int side = f <= split ? 0 : 1;
                    // The flux from C into D across their shared face.
                    const size_t next = b + box.stride[size_t(axis)];
                    if (f == split && solution.pressure[next] >= 0)
                        flux += box.link[size_t(axis)][b] *
                                (solution.pressure[b] - solution.pressure[next]);
                    const double w = box.h[0][b] * box.h[1][b] * box.h[2][b];
                    sum[side] += w * solution.pressure[b];
                    weight[side] += w;
                }
                const double drop =
                    weight[0] > 0 && weight[1] > 0 ? sum[0] / weight[0] - sum[1] / weight[1] : 0.0;
                t[c] = drop > 0 && flux > 0 ? flux / drop : 0.0;
            }
        });
    }
    result.pairs = pairs;
    result.unconverged = unconverged;
    return true;
}

}  // namespace Durvex
