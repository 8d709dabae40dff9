#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace Orvane {
class SGrid;
class GridProperty;
}  // namespace Orvane

namespace Durvex {

// Steady single-phase two-point pressure solves on a box of cells in I, J, K order, with their
// mean edge lengths as sizes and neighbours by index (harmonic half-cell transmissibilities; a
// fixed face has A k / (h / 2)). Along an axis, every line of cells along it holds pressure 1 on
// the inlet face of its first cell of the region and 0 on the outlet face of its last one; every
// other face is sealed. Cells joined to the inlet faces but not to the outlet faces (or the
// reverse) carry no flow and take no part.
class TwoPointFlow {
  public:
    // Per axis the cell sizes (0 where a size is not positive and finite), the permeability (0
    // where a cell does not flow) and the transmissibility between each cell and its next
    // neighbour along the axis (0 at the last cell of a line, or when either does not flow).
    struct Box {
        std::array<int, 3> n{};
        std::array<size_t, 3> stride{};
        size_t cells = 0;
        std::vector<unsigned char> region;
        std::array<std::vector<double>, 3> h, k, link;

        void resize(const std::array<int, 3>& counts);
        int at(size_t c, int axis) const {
            return int(c / stride[size_t(axis)] % size_t(n[size_t(axis)]));
        }
        double area(int axis, size_t c) const {
            return h[size_t(axis + 1) % 3][c] * h[size_t(axis + 2) % 3][c];
        }
        double face(int axis, size_t c) const {
            const double kc = k[size_t(axis)][c];
            return kc > 0 ? area(axis, c) * kc / (0.5 * h[size_t(axis)][c]) : 0.0;
        }
        // The cells of `first` .. `last` (inclusive, per axis) as a box of their own.
        Box part(const std::array<int, 3>& first, const std::array<int, 3>& last) const;
    };

    struct CellPass {
        size_t impermeable = 0;  // selected cells without a usable permeability
        std::array<double, 3> sum{};
        size_t usable = 0;
    };

    // Sizes, permeabilities and the region (the selected cells of positive size; those without
    // a usable value belong to it but do not flow) of a grid; the impermeable count and the sums
    // of the usable values.
    static CellPass read(const Orvane::SGrid& grid, const std::vector<unsigned char>& selected,
                         const std::array<const Orvane::GridProperty*, 3>& k, Box& box);
    // The links from the half-cell transmissibilities, times the face multipliers of each axis
    // (FaceMultipliers; an empty axis multiplies by 1).
    static void build_links(Box& box, const std::array<std::vector<double>, 3>& multipliers);

    struct Solution {
        // The total flux (the energy dissipated, which equals the inflow with sealed sides and
        // errs as the square of the solve) and the conductance of the region's lines as
        // separate tubes of unit permeability (sum of A_l / L_l).
        double rate = 0;
        double conductance = 0;
        bool converged = true;
        // With `keep_pressure`, each cell's pressure; -1 where a cell takes no part.
        std::vector<double> pressure;
    };
    static Solution solve(const Box& box, int axis, double tolerance, bool keep_pressure);
};

}  // namespace Durvex
