#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Point3.h"

namespace Orvane {
class SGridGeometry;
}

namespace Durvex {

// Finds the cell of a grid holding a point. The answer is that of the exact point-in-cell test
// on the corner-point geometry (Orvane::cell_contains) over every cell, the smallest index first.
//
// Nothing is kept per cell but what the grid holds. The columns' boxes are binned on a lattice
// of about one bin per column over X and Y; a look-up tests only the columns whose boxes cover
// the point's bin and, in each, the layers whose depth range covers the point. A column whose
// cells' depth ranges rise with K (as in any grid whose layers do not cross) is searched by
// bisection, the others layer by layer. Cheap tests settle most candidates before the exact one
// runs: a point clearly outside a cell's box cannot be in it; and, for a convex cell (its twelve
// boundary triangles, those of the six tetrahedra of the exact test, seen from inside) a point
// clearly inside all of them is in the cell and a point clearly outside one is not. "Clearly" is
// a margin of 1e-7 of the cell's size, far above the exact test's tolerance and rounding; closer
// points, and cells that are degenerate or not convex, go to the exact test.
//
// With `hints`, one byte a cell more tells for which of a cell's six tetrahedra find_near() may
// answer by itself, with a point clearly inside one, convex or not: ask for it for grids looked up
// once per cell of a much finer grid.
class CellLocator {
  public:
    explicit CellLocator(const Orvane::SGridGeometry& geometry, bool hints = false);

    // The cell index holding the point, the smallest index when the point lies on shared faces;
    // -1 when no cell holds it.
    long find(const Orvane::Point3& p) const;
    // The face planes of the cells find_near() tried last, kept for the next points: one per
    // thread and locator, reused over a sweep through a finer grid, whose neighbouring points
    // meet the same few cells again and again.
    class Recent {
      public:
        Recent();
        ~Recent();

      private:
        friend class CellLocator;
        struct Slot;
        std::unique_ptr<Slot[]> slots_;
    };

    // The same answer as find(p), sooner when it is `hint` or a face neighbour of it, as for
    // points visited in order through a grid much finer than this one. With hints only; a hint
    // of -1 is no hint.
    long find_near(long hint, const Orvane::Point3& p, Recent& recent) const;

    // The memory the locator holds, beyond the grid.
    size_t size_in_bytes() const;

  private:
    enum class Verdict { Outside, Inside, Unsure };
    enum Flag : unsigned char {
        Usable = 1,  // a well-shaped cell: its box settles points away from it
        Convex = 2,  // and its face planes settle the others
    };
    // Bits 2 to 7, one per tetrahedron of the exact test of a usable cell: no cell of a smaller
    // index can hold a point clearly inside the tetrahedron, so that for such a point the cell
    // is find()'s answer.
    static constexpr int FirstShift = 2;
    struct Box {
        float lo[3], hi[3];  // rounded outwards
    };
    struct Cell;  // a cell's corners, box and planes, worked out when needed

    void bin_of(double x, double y, int b[2]) const;
    size_t bin_index(const int b[2]) const {
        return size_t(b[0]) + size_t(bins_[0]) * size_t(b[1]);
    }
    // Calls visit(column, k) for the cells whose depth range may meet [z0, z1], with k below
    // k_end, in the columns whose boxes meet the box [lo, hi] (each column once), K ascending in
    // a column; visit returns false to leave the column.
    template <class Visit>
    void for_each_candidate(const double lo[3], const double hi[3], const int& k_end,
                            Visit&& visit) const;
    Cell cell(long index) const;
    unsigned char describe(long index) const;
    Verdict quick_test(long index, const Cell& c, const Orvane::Point3& p) const;
    bool settles(long cell, const Orvane::Point3& p, Recent& recent) const;
    unsigned char first_tetrahedra(long cell) const;

    const Orvane::SGridGeometry& geometry_;
    double lo_[2] = {0, 0}, hi_[2] = {0, 0};
    int bins_[2] = {1, 1};
    double size_[2] = {1, 1};
    std::vector<Box> columns_;            // per column (i, j), of all its cells
    std::vector<unsigned char> rising_;   // per column: depth ranges rise with K
    std::vector<size_t> start_;           // per bin, into entries_
    std::vector<std::uint32_t> entries_;  // the columns of each bin, ascending
    std::vector<unsigned char> flags_;    // per cell, with hints
};

}  // namespace Durvex
