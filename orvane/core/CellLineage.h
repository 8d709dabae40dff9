#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orvane {

class SGrid;

// Along one axis, the node planes that two grids share: pairs (plane of the first grid, plane
// of the second), ascending in both, from (0, 0) to (cells of the first, cells of the second).
// Between two consecutive pairs lie cells of one grid that cover exactly the cells of the
// other: one merged cell and the cells merged into it, or a split cell and its parts.
using SharedPlanes = std::vector<std::pair<int, int>>;
using GridPlanes = std::array<SharedPlanes, 3>;

// Which grids a grid was made from by merging and subdividing cells, and how its cells cover
// theirs: per ancestor, the node planes shared along I, J and K. A grid made from another takes
// over its parent's ancestors, composed with its own step, so a grid merged along I, then J,
// then K still knows the cells of the first grid each of its cells holds. Ancestors are known by
// their serial number, never reused, so a grid destroyed and made again under the same name is
// not taken for the old one.
class CellLineage {
  public:
    struct Ancestor {
        std::uint64_t serial = 0;
        std::string name;   // when the descendant was made, for messages
        std::string deck;   // the simulation deck the ancestor was read from, or empty
        GridPlanes planes;  // (ancestor plane, descendant plane) per axis
    };

    CellLineage() = default;
    // Ancestors as a project file kept them, their serials given anew when it was read.
    explicit CellLineage(std::vector<Ancestor> ancestors) : ancestors_(std::move(ancestors)) {}

    // The lineage of a grid made from `parent` by a step that shares `step` with it.
    static CellLineage made_from(const SGrid& parent, const GridPlanes& step);

    const std::vector<Ancestor>& ancestors() const { return ancestors_; }

    // The planes `a` and `b` share (a's plane first) when one descends from the other, both from
    // a common grid, or they are the same grid.
    static std::optional<GridPlanes> shared_planes(const SGrid& a, const SGrid& b);

    // The planes `grid` shares with the grid of serial `serial`: itself or one of its ancestors.
    static std::optional<GridPlanes> planes_to(const SGrid& grid, std::uint64_t serial);

    // The simulation deck `grid` descends from (the one it was read from, else the nearest
    // ancestor's) and the planes they share; false when none of them was read from a deck.
    static bool source_deck(const SGrid& grid, std::string& deck, GridPlanes& planes);

    static SharedPlanes identity(int cells);
    // Planes of a and c shared through b, from those a shares with b and b with c.
    static SharedPlanes compose(const SharedPlanes& ab, const SharedPlanes& bc);
    static SharedPlanes inverse(const SharedPlanes& ab);

  private:
    std::vector<Ancestor> ancestors_;
};

}  // namespace Orvane
