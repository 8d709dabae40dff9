/*
 * Turns one slice of a grid into cell outlines in a plane, with lines where neighbouring faces
 * differ. The constructor checks the slice, runs the section or the map builder, and then calls
 * finish(), which sets the drawing order, the boxes and the bounds. The lookups depend on that:
 * cell_at needs the boxes and the order.
 */
#include "SliceGeometry.h"

#include <algorithm>
#include <cmath>

#include "GridSurface.h"
#include "MapAxes.h"
#include "SGrid.h"

using namespace Orvane;

namespace OrvaneApp {

namespace {

// Drops the height, leaving the position seen from above.
QPointF plan(const Point3& p) {
    return {p.x, p.y};
}

double dot(const QPointF& a, const QPointF& b) {
    return a.x() * b.x() + a.y() * b.y();
}

}  // namespace

SliceGeometry::SliceGeometry(const SGrid& grid, const MapAxes& axes, int axis, int index) {
    const int n[3] = {grid.cells(0), grid.cells(1), grid.cells(2)};
    // A slice outside the grid leaves the object empty, with no cells and null bounds. The axis is
    // tested before it is used to index n.
    if (axis < 0 || axis > 2 || index < 0 || index >= n[axis] || grid.cell_count() == 0) return;
    map_ = axis == 2;
    if (map_)
        build_map(grid, axes, index);
    else
        build_section(grid, axes, axis, index);
    finish();
}

void SliceGeometry::build_section(const SGrid& grid, const MapAxes& axes, int axis, int index) {
    const SGridGeometry& g = grid.geometry();
    // The other horizontal axis: 1 for axis 0 and 0 for axis 1. This holds because axis 2 goes to
    // build_map.
    const int along = 1 - axis, nb = grid.cells(along), nk = grid.cells(2);
    // The line of the section runs through the middle of the slice's columns, at the slice's
    // mean depth; a corner lies along it where it projects onto the line's local direction, so
    // inclined pillars keep their lean.
    double depth_sum = 0;
    for (int b = 0; b < nb; ++b)
        for (int k = 0; k < nk; ++k) {
            int c[3];
            c[axis] = index;
            c[along] = b;
            c[2] = k;
            for (int corner = 0; corner < 8; ++corner)
                depth_sum += g.corner_depth(c[0], c[1], c[2], corner);
        }
    const double mid_depth = depth_sum / (8.0 * nb * nk);
    std::vector<QPointF> middle(size_t(nb) + 1);
    // nb cells have nb + 1 nodes. Each node is the mean of the two pillars on either side of the
    // slice, at index and index + 1.
    for (int node = 0; node <= nb; ++node) {
        QPointF sum;
        for (int d = 0; d < 2; ++d) {
            int p[2];
            p[axis] = index + d;
            p[along] = node;
            sum += plan(axes.to_map(g.pillar_point(p[0], p[1], mid_depth)));
        }
        middle[size_t(node)] = sum / 2;
    }
    std::vector<double> distance(size_t(nb) + 1, 0.0);
    std::vector<QPointF> direction(size_t(nb) + 1);
    // Running length along the line: middles (0, 0), (30, 40) and (30, 100) give 0, 50 and 110.
    for (int node = 1; node <= nb; ++node) {
        const QPointF step = middle[size_t(node)] - middle[size_t(node) - 1];
        distance[size_t(node)] = distance[size_t(node) - 1] + std::hypot(step.x(), step.y());
    }
    // The direction at a node runs from its previous to its next neighbour; the clamps make it
    // one-sided at the ends. Coinciding points have no direction, so a fixed one avoids dividing
    // by zero.
    for (int node = 0; node <= nb; ++node) {
        const QPointF d =
            middle[size_t(std::min(nb, node + 1))] - middle[size_t(std::max(0, node - 1))];
        const double length = std::hypot(d.x(), d.y());
        direction[size_t(node)] = length > 0 ? d / length : QPointF(1, 0);
    }
    // A corner of the cell at its side `side` along the slice (0 low, 1 high), top (dk 0) or
    // base (dk 1): the middle of the two corners across the slice.
    auto point = [&](const int c[3], int side, int dk) {
        QPointF sum;
        double depth = 0;
        for (int d = 0; d < 2; ++d) {
            const int corner = (d << axis) | (side << along) | (dk << 2);
            sum += plan(axes.to_map(g.corner(c[0], c[1], c[2], corner)));
            depth += g.corner_depth(c[0], c[1], c[2], corner);
        }
        const size_t node = size_t(c[along] + side);
        // The node's distance plus the corner's signed offset from the node along the local
        // direction. A vertical pillar pair has offset zero.
        const double x = distance[node] + dot(sum / 2 - middle[node], direction[node]);
        return QPointF(x, depth / 2);
    };
    for (int k = 0; k < nk; ++k)
        for (int b = 0; b < nb; ++b) {
            Cell cell;
            cell.ijk[axis] = index;
            cell.ijk[along] = b;
            cell.ijk[2] = k;
            cell.index = grid.cell_index(cell.ijk[0], cell.ijk[1], cell.ijk[2]);
            cell.active = grid.is_active(cell.index);
            cell.outline << point(cell.ijk, 0, 0) << point(cell.ijk, 1, 0) << point(cell.ijk, 1, 1)
                         << point(cell.ijk, 0, 1);
            // The cell is moved from here, so the code below reads it through cells_.back().
            cells_.push_back(std::move(cell));
            if (b == 0) continue;
            // Comparing only with the lower neighbour tests each pair once.
            int before[3] = {cells_.back().ijk[0], cells_.back().ijk[1], k};
            --before[along];
            if (!GridSurface::faces_differ(g, before, cells_.back().ijk, along)) continue;
            const QPointF a0 = point(before, 1, 0), a1 = point(before, 1, 1);
            const QPointF b0 = point(cells_.back().ijk, 0, 0), b1 = point(cells_.back().ijk, 0, 1);
            // One vertical line stands for both faces, from the shallower top to the deeper base:
            // tops 2000 and 2012 with bases 2002 and 2014 give 2000 to 2014.
            const double x = (a0.x() + b0.x()) / 2;
            faults_.emplace_back(x, std::min(a0.y(), b0.y()), x, std::max(a1.y(), b1.y()));
        }
}

void SliceGeometry::build_map(const SGrid& grid, const MapAxes& axes, int k) {
    const SGridGeometry& g = grid.geometry();
    // A column corner of the cell half way between its top and its base.
    auto point = [&](int i, int j, int column_corner) {
        // Adding 4 sets the K bit, which turns a top corner into the base corner below it.
        return (plan(axes.to_map(g.corner(i, j, k, column_corner))) +
                plan(axes.to_map(g.corner(i, j, k, column_corner + 4)))) /
               2;
    };
    for (int j = 0; j < grid.cells(1); ++j)
        for (int i = 0; i < grid.cells(0); ++i) {
            Cell cell;
            cell.ijk[0] = i;
            cell.ijk[1] = j;
            cell.ijk[2] = k;
            cell.index = grid.cell_index(i, j, k);
            cell.active = grid.is_active(cell.index);
            // Corner 3 comes before 2 to walk round the cell; numerical order would cross the
            // outline over itself.
            cell.outline << point(i, j, 0) << point(i, j, 1) << point(i, j, 3) << point(i, j, 2);
            cells_.push_back(std::move(cell));
            // The edges this cell shares with its neighbours at higher I and J.
            const int here[3] = {i, j, k};
            // The lower neighbours have already tested their shared edges with this cell. The
            // range checks below come first, so faces_differ is not asked about a cell outside the
            // grid.
            const int east[3] = {i + 1, j, k}, north[3] = {i, j + 1, k};
            if (i + 1 < grid.cells(0) && GridSurface::faces_differ(g, here, east, 0))
                faults_.emplace_back(point(i, j, 1), point(i, j, 3));
            if (j + 1 < grid.cells(1) && GridSurface::faces_differ(g, here, north, 1))
                faults_.emplace_back(point(i, j, 2), point(i, j, 3));
        }
}

void SliceGeometry::finish() {
    // Drawing goes from front to back of the list and cell_at searches it backwards, so both rely
    // on this order.
    std::stable_partition(cells_.begin(), cells_.end(), [](const Cell& c) { return !c.active; });
    QRectF active, all;
    for (Cell& c : cells_) {
        c.box = c.outline.boundingRect();
        all = all.isNull() ? c.box : all.united(c.box);
        if (c.active) active = active.isNull() ? c.box : active.united(c.box);
    }
    if (active.isNull()) {
        bounds_ = all;
        return;
    }
    // Inactive cells near the active ones are part of the picture (a hole shows as one), but
    // inactive margins far out, often with made-up corners, are not.
    const QRectF near =
        active.adjusted(-active.width(), -active.height(), active.width(), active.height());
    // The margin is one active width or height on each side: x from 0 to 100 accepts boxes wholly
    // within -100 to 200. It stays fixed while the bounds grow, so inactive cells cannot draw in
    // others further out.
    bounds_ = active;
    for (const Cell& c : cells_)
        if (!c.active && near.contains(c.box)) bounds_ = bounds_.united(c.box);
}

const SliceGeometry::Cell* SliceGeometry::cell_at(const QPointF& p) const {
    // The cheap box test spares most polygon tests. The pointer returned refers into cells_ and is
    // good only while that vector is unchanged.
    for (auto c = cells_.rbegin(); c != cells_.rend(); ++c)
        if (c->box.contains(p) && c->outline.containsPoint(p, Qt::OddEvenFill)) return &*c;
    return nullptr;
}

const SliceGeometry::Cell* SliceGeometry::find(int i, int j, int k) const {
    // Searches one by one because finish() has reordered the cells, so a position cannot be worked
    // out from the indices.
    const auto c = std::find_if(cells_.begin(), cells_.end(), [&](const Cell& c) {
        return c.ijk[0] == i && c.ijk[1] == j && c.ijk[2] == k;
    });
    return c == cells_.end() ? nullptr : &*c;
}

}  // namespace OrvaneApp
