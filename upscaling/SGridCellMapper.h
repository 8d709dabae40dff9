#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "MappedCells.h"

namespace Orvane {
class SGrid;
class SGridGeometry;
}  // namespace Orvane

namespace Durvex {

// Associates the cells of a fine grid with those of a coarse grid.
// - geometric: a coarse cell receives the fine cells whose centre lies inside it.
// - parametric: the I, J, K correspondence of grids made one from the other (or both from a
//   common grid) by merging and subdividing cells, as their lineage records it; otherwise the
//   one recorded by the upgridding activity on the coarse grid that names the fine grid as its
//   source; the identity when both grids have the same cell counts.
// - stratigraphic: the column of the coarse cell holding the fine cell's centre; the layer by
//   stratigraphic unit and relative position in the unit (fine layer p of a unit of nf layers
//   goes to coarse layer floor(p * nc / nf) of the same unit of nc layers).
// - k-constrained geometric: geometric, keeping only fine cells of the coarse cell's
//   stratigraphic unit.
// Only the selected fine cells (`fine_mask`) and selected coarse cells (`coarse_mask`) take part.
// With fault management, a coarse cell keeps only the fine cells of the fault block that holds
// its centre (fine cells across a fault from it are not used).
class SGridCellMapper {
  public:
    struct Request {
        const Orvane::SGrid* fine = nullptr;
        const Orvane::SGrid* coarse = nullptr;
        std::string mapper;  // the mapper's name or its path "family/name"
        std::vector<unsigned char> fine_mask, coarse_mask;
        bool fault_management = false;
    };

    // True when `name` (or its last path component) is a mapper of the library.
    static bool is_mapper(const std::string& name);

    // The fine cells of each coarse cell, as lists and as runs. Those of the geometric mapper are
    // kept (CellMappingCache) and shared by the requests on the same grids and masks. False, with
    // `error` telling why (no upgridding record, no stratigraphic model, ...).
    static bool mapped(const Request& request, std::shared_ptr<const MappedCells>& cells,
                       std::string& error);
    // Each fine cell's coarse cell (-1: none), as map() associates them.
    static bool coarse_of(const Request& request, std::vector<long>& coarse_of, std::string& error);

    static bool is_parametric(const std::string& mapper);
    // The parametric mapper along I, J and K: fine index -> coarse index, ascending by steps of
    // 0 or 1 from 0 to the coarse count - 1. The parametric coarse cell of a selected fine cell
    // (i, j, k) is (axes[0][i], axes[1][j], axes[2][k]) when selected too.
    static bool parametric_axes(const Request& r, std::array<std::vector<int>, 3>& axes,
                                std::string& error);

    // True when the parametric mapper knows how the cells of `coarse` cover those of `fine`
    // from how they were made (not merely from equal cell counts).
    static bool related(const Orvane::SGrid& fine, const Orvane::SGrid& coarse);

    // The mapper to use when none is named: parametric for related grids, else geometric.
    static std::string proposed_mapper(const Orvane::SGrid& fine, const Orvane::SGrid& coarse);

  private:
    // Fine index -> coarse index along `axis` from the node planes the grids share; false when
    // a fine cell is split between coarse cells.
    static bool axis_from_planes(const Request& r, int axis,
                                 const std::vector<std::pair<int, int>>& planes,
                                 std::vector<int>& map, std::string& error);
    static bool parametric(const Request& r, std::vector<long>& coarse_of, std::string& error);
    static bool stratigraphic(const Request& r, bool k_constrained, std::vector<long>& coarse_of,
                              std::string& error);
    static void geometric(const Request& r, std::vector<long>& coarse_of);
    static void keep_fault_blocks(const Request& r, std::vector<long>& coarse_of);
    // The runs of fine cells (MappedRuns) from each fine cell's coarse cell (-1: none), which
    // is released as soon as read.
    static void to_runs(const Orvane::SGridGeometry& fine, std::vector<long>&& coarse_of,
                        size_t coarse_count, MappedRuns& runs);
};

}  // namespace Durvex
