#include "FaultBlockFinder.h"

#include <cmath>

namespace Orvane {

namespace {

bool same_depth(double a, double b) {
    return std::abs(a - b) <= 1e-6 * (1.0 + std::abs(a));
}

}  // namespace

FaultBlockFinder::FaultBlockFinder(const SGridGeometry& g) : ni_(g.ni()) {
    const int ni = g.ni(), nj = g.nj();
    blocks_.assign(size_t(ni) * size_t(nj), -1);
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
                if (blocks_[next] >= 0 || !connected(g, i, j, s[0], s[1])) continue;
                blocks_[next] = count_;
                stack.push_back(int(next));
            }
        }
        ++count_;
    }
}

bool FaultBlockFinder::connected(const SGridGeometry& g, int i, int j, int di, int dj) const {
    // Corners of (i, j) on the shared face and the matching corners of the neighbour.
    const int axis_bit = di != 0 ? 1 : 2;
    const bool forward = di > 0 || dj > 0;
    for (int k = 0; k < g.nk(); ++k)
        for (int c = 0; c < 8; ++c) {
            const bool on_high_side = (c & axis_bit) != 0;
            if (on_high_side != forward) continue;
            const int facing = c ^ axis_bit;
            if (!same_depth(g.corner_depth(i, j, k, c), g.corner_depth(i + di, j + dj, k, facing)))
                return false;
        }
    return true;
}

}  // namespace Orvane
