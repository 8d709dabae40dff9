#pragma once
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GrdeclDeck.h"

namespace Orvane {

// Everything the host holds, taken apart the way a project folder keeps it: per grid, its
// geometry (the EGRID file's contents), the values of its properties and regions as one block of
// bytes, and a description of the rest (names, classes, no-data values, styles, stratigraphic
// units, activity records, map information, cell lineage). The undo history keeps snapshots in
// memory; the project folder writes them to disk.
class ProjectSnapshot {
  public:
    struct Grid {
        nlohmann::json description;
        GrdeclDeck geometry;  // dimensions, COORD, ZCORN, ACTNUM, map keywords
        // Per property, its cells as little-endian 32-bit floats, then per region its cells as
        // bytes (1 inside, 0 outside), in the order the description lists them.
        std::string values;
        size_t bytes() const;
        bool operator==(const Grid& other) const;
    };

    // The registry's objects now; false, with `error`, when one of them cannot be kept (an
    // activity record of a kind without a codec).
    bool take(std::string& error);
    // Replaces every object of the registry by the snapshot's: all or nothing. Cell lineage
    // between grids of the snapshot is kept, under the serials the grids get now.
    bool restore(std::string& error) const;

    const std::vector<std::shared_ptr<const Grid>>& grids() const { return grids_; }
    void add(Grid grid) { grids_.push_back(std::make_shared<const Grid>(std::move(grid))); }
    // Shares the grids equal to those of `older`, so that consecutive snapshots of a model
    // keep one copy of what did not change.
    void share_with(const ProjectSnapshot& older);
    // Bytes held, counting shared grids once per snapshot.
    size_t bytes() const;

  private:
    std::vector<std::shared_ptr<const Grid>> grids_;
};

}  // namespace Orvane
