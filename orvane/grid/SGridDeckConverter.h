#pragma once
#include <memory>
#include <string>
#include <vector>

#include "GrdeclDeck.h"
#include "SGrid.h"

namespace Orvane {

// Between GRDECL decks and grids. Real keywords become properties of class "porosity" (PORO),
// "permeability" (PERMX, PERMY, PERMZ) or "continuous", integer keywords "indicator"
// properties; ACTNUM the active cells. Values never set (NaN) are the property's no-data value.
class SGridDeckConverter {
  public:
    // Empty when the deck holds a complete grid, else what is missing.
    static std::string check(const GrdeclDeck& deck);
    static std::unique_ptr<SGrid> to_sgrid(const std::string& name, const GrdeclDeck& deck);
    // The same, taking the deck's arrays: the geometry is moved, each keyword freed once
    // converted, so that the deck and the grid are not held whole side by side.
    static std::unique_ptr<SGrid> to_sgrid(const std::string& name, GrdeclDeck&& deck);

    // Properties are written under their names when these are cell keywords the reader keeps
    // (integer keywords only with whole numbers); the others are left out and listed in
    // `skipped`.
    static GrdeclDeck to_deck(const SGrid& grid, std::vector<std::string>& skipped);
    // The grid's dimensions, geometry, active cells and map keywords, without properties.
    static GrdeclDeck geometry_deck(const SGrid& grid);
};

}  // namespace Orvane
