#pragma once
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <cstddef>
#include <vector>

namespace Orvane {
class SGrid;
}

namespace OrvaneApp {

class MapAxes;

// The cells one slice of a grid cuts, in true geometry in the slice's own plane. A slice across
// I or J is a vertical section: x is the distance along the slice from its first cell, y the
// depth (downwards). A slice across K is a map: x and y are map coordinates (north upwards).
class SliceGeometry {
  public:
    struct Cell {
        size_t index = 0;  // linear cell index
        int ijk[3] = {0, 0, 0};
        bool active = true;
        QPolygonF outline;  // in the plane, in order around the cell
        QRectF box;         // the outline's bounding box
    };

    SliceGeometry() = default;
    // axis: 0 I, 1 J, 2 K, the axis across the slice; index: its 0-based cell index.
    SliceGeometry(const Orvane::SGrid& grid, const MapAxes& axes, int axis, int index);

    bool is_map() const { return map_; }
    // Inactive cells first, so that active ones are drawn over them.
    const std::vector<Cell>& cells() const { return cells_; }
    // Where neighbouring cells of the slice do not meet corner to corner.
    const std::vector<QLineF>& faults() const { return faults_; }
    // What a picture of the slice frames: the active cells and the inactive ones near them, or
    // all cells when none is active.
    QRectF bounds() const { return bounds_; }
    // The cell drawn on top at a point of the plane, or null.
    const Cell* cell_at(const QPointF& p) const;
    const Cell* find(int i, int j, int k) const;

  private:
    void build_section(const Orvane::SGrid& grid, const MapAxes& axes, int axis, int index);
    void build_map(const Orvane::SGrid& grid, const MapAxes& axes, int index);
    void finish();

    bool map_ = false;
    std::vector<Cell> cells_;
    std::vector<QLineF> faults_;
    QRectF bounds_;
};

}  // namespace OrvaneApp
