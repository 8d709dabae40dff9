/*
 * Turns up to six cell properties into one multiplier per face and axis. Each cell's value goes to
 * the face it describes, so a face between two cells can collect a factor from both sides.
 */
#include "FaceMultipliers.h"

#include <cmath>
#include <string>

#include "SGrid.h"

namespace Durvex {

std::array<std::vector<double>, 3> FaceMultipliers::of(const Orvane::SGrid& grid, size_t& ignored) {
    static const char* const kNext[3] = {"MULTX", "MULTY", "MULTZ"};
    const Orvane::SGridGeometry& g = grid.geometry();
    const int n[3] = {g.ni(), g.nj(), g.nk()};
    const size_t stride[3] = {1, size_t(g.ni()), size_t(g.ni()) * size_t(g.nj())};
    const size_t cells = g.cell_count();
    std::array<std::vector<double>, 3> out;
    ignored = 0;
    for (size_t a = 0; a < 3; ++a) {
        const Orvane::GridProperty* next = grid.find_property(kNext[a]);
        const Orvane::GridProperty* previous = grid.find_property(std::string(kNext[a]) + "-");
        if (!next && !previous) continue;
        out[a].assign(cells, 1.0);
        for (size_t c = 0; c < cells; ++c) {
            // The position along an axis is c / stride % n: in a 4 x 3 x 2 grid, cell 17 has I =
            // 17 % 4 = 1, J = 17 / 4 % 3 = 1 and K = 17 / 12 % 2 = 1.
            const bool has_next = size_t(c / stride[a] % size_t(n[a])) + 1 < size_t(n[a]);
            for (const Orvane::GridProperty* p : {next, previous}) {
                if (!p || !p->has_value(c)) continue;
                const double v = p->values()[c];
                if (!(std::isfinite(v) && v >= 0)) {
                    ++ignored;
                    continue;
                }
                if (p == next && has_next) out[a][c] *= v;
                // The face towards the previous neighbour is stored at that neighbour, one stride
                // back, which the first cell of an axis does not have.
                if (p == previous && c / stride[a] % size_t(n[a]) > 0) out[a][c - stride[a]] *= v;
            }
        }
    }
    return out;
}

}  // namespace Durvex
