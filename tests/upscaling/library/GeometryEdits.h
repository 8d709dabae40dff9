#pragma once
#include <cmath>
#include <functional>

#include "SGridGeometry.h"

// Reshapings of a box grid for the locator and mapper tests.
using GeometryEdit = std::function<void(Orvane::SGridGeometry&)>;

namespace GeometryEdits {

// Moves every corner depth of the cells with i >= from_i by `throw_`: a fault between columns.
inline void fault(Orvane::SGridGeometry& g, int from_i, double throw_) {
    for (int k = 0; k < g.nk(); ++k)
        for (int j = 0; j < g.nj(); ++j)
            for (int i = from_i; i < g.ni(); ++i)
                for (int c = 0; c < 8; ++c) g.zcorn()[g.zcorn_index(i, j, k, c)] += throw_;
}

// Slants the pillars (bottoms shifted along X) and dips the layers along I and J.
inline void tilt(Orvane::SGridGeometry& g) {
    for (size_t p = 0; p < g.coord().size(); p += 6) g.coord()[p + 3] += 7.0;
    for (int k = 0; k < g.nk(); ++k)
        for (int j = 0; j < g.nj(); ++j)
            for (int i = 0; i < g.ni(); ++i)
                for (int c = 0; c < 8; ++c)
                    g.zcorn()[g.zcorn_index(i, j, k, c)] +=
                        0.3 * (i + (c & 1)) + 0.2 * (j + ((c >> 1) & 1));
}

// Hills and hollows of `height` under every layer, the same along each pillar: the layers dip
// every way, by up to about 40 degrees for cells of 10 x 10 and a height of 3.
inline void relief(Orvane::SGridGeometry& g, double height, double phase) {
    for (int k = 0; k < g.nk(); ++k)
        for (int j = 0; j < g.nj(); ++j)
            for (int i = 0; i < g.ni(); ++i)
                for (int c = 0; c < 8; ++c) {
                    const size_t pillar =
                        size_t(i + (c & 1)) + size_t(g.ni() + 1) * size_t(j + ((c >> 1) & 1));
                    const double x = g.coord()[6 * pillar], y = g.coord()[6 * pillar + 1];
                    g.zcorn()[g.zcorn_index(i, j, k, c)] +=
                        height * std::sin(0.21 * x + phase) * std::cos(0.17 * y - phase);
                }
}

// Cells of layer k with zero thickness in the columns i < ni / 2: flat, degenerate cells.
inline void pinch(Orvane::SGridGeometry& g, int k) {
    for (int j = 0; j < g.nj(); ++j)
        for (int i = 0; i < g.ni() / 2; ++i)
            for (int c = 4; c < 8; ++c)
                g.zcorn()[g.zcorn_index(i, j, k, c)] = g.corner_depth(i, j, k, c - 4);
}

// Raises one bottom corner of a cell into it: a non-convex cell overlapping nothing, and its
// neighbour's top left where it was, so that the two overlap.
inline void dent(Orvane::SGridGeometry& g) {
    g.zcorn()[g.zcorn_index(1, 1, 0, 7)] -= 0.7;
    g.zcorn()[g.zcorn_index(2, 2, 1, 0)] -= 0.4;
}

// Doubles the thickness (and volume) of cell (i, j, k) of a box grid by lowering its own
// bottom corners.
inline void double_thickness(Orvane::SGridGeometry& g, int i, int j, int k) {
    for (int c = 4; c < 8; ++c) {
        const double top = g.corner_depth(i, j, k, c - 4);
        double& bottom = g.zcorn()[g.zcorn_index(i, j, k, c)];
        bottom = top + 2.0 * (bottom - top);
    }
}

}  // namespace GeometryEdits
