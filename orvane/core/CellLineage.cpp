/*
 * Tracks which cell planes of a grid match those of the grids it was made from, as pairs per axis
 * with the ancestor's plane first. made_from extends the parent's history by one step, so each
 * entry leads straight to the new grid. shared_planes then matches two grids directly or through a
 * common ancestor, known by its serial.
 */
#include "CellLineage.h"

#include <algorithm>

#include "SGrid.h"

namespace Orvane {

bool CellLineage::source_deck(const SGrid& grid, std::string& deck, GridPlanes& planes) {
    // The grid's own deck wins, with every plane matching itself; otherwise the nearest ancestor
    // with a deck supplies it.
    if (!grid.source_deck().empty()) {
        deck = grid.source_deck();
        for (int a = 0; a < 3; ++a) planes[size_t(a)] = identity(grid.cells(a));
        return true;
    }
    for (const Ancestor& ancestor : grid.cell_lineage().ancestors())
        if (!ancestor.deck.empty()) {
            deck = ancestor.deck;
            planes = ancestor.planes;
            return true;
        }
    return false;
}

std::optional<GridPlanes> CellLineage::planes_to(const SGrid& grid, std::uint64_t serial) {
    if (grid.serial() == serial) {
        GridPlanes same;
        for (int a = 0; a < 3; ++a) same[size_t(a)] = CellLineage::identity(grid.cells(a));
        return same;
    }
    for (const CellLineage::Ancestor& ancestor : grid.cell_lineage().ancestors())
        if (ancestor.serial == serial) return ancestor.planes;
    return std::nullopt;
}

SharedPlanes CellLineage::identity(int cells) {
    // A row of n cells has n + 1 planes.
    SharedPlanes planes(size_t(cells) + 1);
    for (int p = 0; p <= cells; ++p) planes[size_t(p)] = {p, p};
    return planes;
}

// The order of the pairs is kept, so the result suits compose only when the planes ascend on both
// sides.
SharedPlanes CellLineage::inverse(const SharedPlanes& ab) {
    SharedPlanes ba(ab.size());
    std::transform(ab.begin(), ab.end(), ba.begin(),
                   [](const std::pair<int, int>& p) { return std::make_pair(p.second, p.first); });
    return ba;
}

SharedPlanes CellLineage::compose(const SharedPlanes& ab, const SharedPlanes& bc) {
    // Both lists ascend along b: walk them together and keep the planes of b found in both.
    SharedPlanes ac;
    // For example {0,0}, {1,2}, {2,4} with {0,0}, {2,1}, {3,2} gives {0,0}, {1,1}: planes 3 and 4
    // of b have no partner and drop out.
    for (size_t x = 0, y = 0; x < ab.size() && y < bc.size();) {
        if (ab[x].second < bc[y].first)
            ++x;
        else if (bc[y].first < ab[x].second)
            ++y;
        else
            ac.emplace_back(ab[x++].first, bc[y++].second);
    }
    return ac;
}

CellLineage CellLineage::made_from(const SGrid& parent, const GridPlanes& step) {
    CellLineage lineage;
    // The parent goes first and its ancestors follow in their order, which keeps the list nearest
    // first for the searches above.
    lineage.ancestors_.push_back({parent.serial(), parent.name(), parent.source_deck(), step});
    for (const Ancestor& older : parent.cell_lineage().ancestors()) {
        Ancestor composed{older.serial, older.name, older.deck, {}};
        for (size_t a = 0; a < 3; ++a) composed.planes[a] = compose(older.planes[a], step[a]);
        lineage.ancestors_.push_back(std::move(composed));
    }
    return lineage;
}

// The pairs run from a to b whichever way the grids are related, hence the inversion when a
// descends from b.
std::optional<GridPlanes> CellLineage::shared_planes(const SGrid& a, const SGrid& b) {
    // b from a (or the same grid), a from b, then through the nearest common ancestor.
    if (auto planes = planes_to(b, a.serial())) return planes;
    if (auto planes = planes_to(a, b.serial())) {
        for (SharedPlanes& axis : *planes) axis = inverse(axis);
        return planes;
    }
    for (const Ancestor& of_a : a.cell_lineage().ancestors())
        if (auto to_b = planes_to(b, of_a.serial)) {
            GridPlanes planes;
            // From a back to the ancestor, then on to b; only planes that survived on both ways
            // remain.
            for (size_t x = 0; x < 3; ++x) planes[x] = compose(inverse(of_a.planes[x]), (*to_b)[x]);
            return planes;
        }
    return std::nullopt;
}

}  // namespace Orvane
