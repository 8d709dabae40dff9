#include "FaultBlockFinder.h"

#include <tbb/parallel_for.h>

#include <cmath>

namespace Orvane {

namespace {

bool same_depth(double a, double b) {
    return std::abs(a - b) <= 1e-6 * (1.0 + std::abs(a));
}

// Bits of a face between neighbouring columns: their corners agree in every layer as seen from
// the column before (the depth compared relative to its own) and from the column after.
enum : unsigned char { FromBefore = 1, FromAfter = 2 };

}  // namespace

FaultBlockFinder::FaultBlockFinder(const SGridGeometry& g) : ni_(g.ni()) {
    const int ni = g.ni(), nj = g.nj();
    const size_t columns = size_t(ni) * size_t(nj);
    // Face (i, j) | (i + 1, j) and face (i, j) | (i, j + 1), both at column (i, j). Worked out
    // layer by layer along rows of columns, where the corner depths lie side by side.
    std::vector<unsigned char> across_i(columns, 0), across_j(columns, 0);
    tbb::parallel_for(0, nj, [&](int j) {
        unsigned char* fi = &across_i[size_t(ni) * size_t(j)];
        unsigned char* fj = &across_j[size_t(ni) * size_t(j)];
        for (int i = 0; i < ni; ++i) {
            fi[i] = i + 1 < ni ? FromBefore | FromAfter : 0;
            fj[i] = j + 1 < nj ? FromBefore | FromAfter : 0;
        }
        for (int k = 0; k < g.nk(); ++k)
            for (int i = 0; i < ni; ++i)
                for (int c = 0; c < 8; ++c) {
                    // Corner c on the high side of (i, j) meets corner c - bit of the next column.
                    for (const int bit : {1, 2}) {
                        unsigned char& face = bit == 1 ? fi[i] : fj[i];
                        if (!(c & bit) || face == 0) continue;
                        const double here = g.corner_depth(i, j, k, c);
                        const double there = bit == 1 ? g.corner_depth(i + 1, j, k, c ^ bit)
                                                      : g.corner_depth(i, j + 1, k, c ^ bit);
                        if (!same_depth(here, there)) face &= ~FromBefore;
                        if (!same_depth(there, here)) face &= ~FromAfter;
                    }
                }
    });

    blocks_.assign(columns, -1);
    // Whether the flood may step from (i, j) by (di, dj), the face seen from (i, j).
    auto open = [&](int i, int j, int di, int dj) {
        if (di > 0) return (across_i[size_t(i) + size_t(ni) * size_t(j)] & FromBefore) != 0;
        if (di < 0) return (across_i[size_t(i - 1) + size_t(ni) * size_t(j)] & FromAfter) != 0;
        if (dj > 0) return (across_j[size_t(i) + size_t(ni) * size_t(j)] & FromBefore) != 0;
        return (across_j[size_t(i) + size_t(ni) * size_t(j - 1)] & FromAfter) != 0;
    };
    std::vector<int> stack;
    for (int start = 0; start < ni * nj; ++start) {
        if (blocks_[size_t(start)] >= 0) continue;
        blocks_[size_t(start)] = count_;
        stack.push_back(start);
        while (!stack.empty()) {
            const int column = stack.back();
            stack.pop_back();
            const int i = column % ni, j = column / ni;
            static const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                const int ni2 = i + s[0], nj2 = j + s[1];
                if (ni2 < 0 || nj2 < 0 || ni2 >= ni || nj2 >= nj) continue;
                const size_t next = size_t(ni2) + size_t(ni) * size_t(nj2);
                if (blocks_[next] >= 0 || !open(i, j, s[0], s[1])) continue;
                blocks_[next] = count_;
                stack.push_back(int(next));
            }
        }
        ++count_;
    }
}

}  // namespace Orvane
