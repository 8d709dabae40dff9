#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "Point3.h"

namespace Orvane {
class SGridGeometry;
}

namespace Durvex {

// Finds the cell of a grid holding a point. The cells' bounding boxes are binned on a regular
// lattice of about one bin per cell, so a look-up tests only the few cells whose boxes cover the
// point's bin instead of every cell. The answer is that of the exact point-in-cell test on the
// corner-point geometry (Orvane::cell_contains), taken over the bin's cells in index order.
//
// Cheap tests settle most candidates before the exact one runs: a point clearly outside a cell's
// box cannot be in it; and, with `face_planes`, for a convex cell (its twelve boundary triangles,
// those of the six tetrahedra of the exact test, seen from inside) a point clearly inside all of
// them is in the cell and a point clearly outside one is not. "Clearly" is a margin of 1e-7 of
// the cell's size, far above the exact test's tolerance and rounding; closer points, and cells
// that are degenerate or not convex, go to the exact test. The planes take 384 bytes a cell: ask
// for them for grids looked up once per cell of a much finer grid.
class CellLocator {
  public:
    explicit CellLocator(const Orvane::SGridGeometry& geometry, bool face_planes = false);

    // The cell index holding the point, the smallest index when the point lies on shared faces;
    // -1 when no cell holds it.
    long find(const Orvane::Point3& p) const;
    // The same answer as find(p), sooner when it is `hint` or a face neighbour of it, as for
    // points visited in order through a grid much finer than this one. With face planes only;
    // a hint of -1 is no hint.
    long find_near(long hint, const Orvane::Point3& p) const;

  private:
    enum class Verdict { Outside, Inside, Unsure };
    struct Box {
        Orvane::Point3 lo, hi;
        double margin = 0;    // the "clearly" distance
        bool usable = false;  // a well-shaped cell: the box settles points away from it
        bool convex = false;  // and its face planes settle the others
        // Convex, and no cell of a smaller index in its bins can hold a point clearly inside it:
        // for such a point the cell is find()'s answer.
        bool first = false;
    };
    struct Plane {
        double nx, ny, nz, d;  // unit normal pointing out of the cell: n.p - d is the distance
    };
    using Faces = std::array<Plane, 12>;

    bool bin_of(const Orvane::Point3& p, int b[3]) const;
    size_t bin_index(const int b[3]) const {
        return size_t(b[0]) + size_t(bins_[0]) * (size_t(b[1]) + size_t(bins_[1]) * size_t(b[2]));
    }
    void describe_cell(int i, int j, int k);
    Verdict quick_test(long cell, const Orvane::Point3& p) const;
    bool settles(long cell, const Orvane::Point3& p) const {
        return boxes_[size_t(cell)].first && quick_test(cell, p) == Verdict::Inside;
    }
    bool first_of_its_bins(long cell) const;

    const Orvane::SGridGeometry& geometry_;
    Orvane::Point3 lo_, hi_;
    int bins_[3] = {1, 1, 1};
    double size_[3] = {1, 1, 1};
    std::vector<size_t> start_;  // per bin, into cells_
    std::vector<long> cells_;
    std::vector<Box> boxes_;    // per cell
    std::vector<Faces> faces_;  // per cell, with face planes
};

}  // namespace Durvex
