#pragma once
#include "Command.h"

namespace Orvane {

//   "orvane on SGrid COARSE export_deck file "X.DATA" [keywords PROPERTY=KEYWORD+...]"
// writes a simulation deck for COARSE from the DATA deck its fine grid was read from (see
// CoarseDeckWriter): the deck itself, and beside it X_GRID.GRDECL with the coarse grid and its
// cell keywords, as export_grdecl writes them; PORV and TRANX/Y/Z go to the deck's EDIT section.
// COARSE must be the grid read from the deck or made from it by merging cells.
class DeckExportVerb {
  public:
    static bool run(const Command& command);
};

}  // namespace Orvane
