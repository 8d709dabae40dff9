#pragma once

#include <string>

#include "GrdeclDeck.h"

namespace Orvane {

// Writes a deck as the simulator's binary grid file (EGRID: FILEHEAD, MAPUNITS, MAPAXES,
// GRIDUNIT, GRIDHEAD, COORD, ZCORN, ACTNUM, ENDGRID) and its cell keywords as an INIT file, given
// for the active cells, big-endian, in the records EgridReader reads. Geometry and real
// keywords in single or double precision.
class EgridWriter {
  public:
    // False, with error() set, when the deck cannot be written that way (a real keyword without
    // a value in an active cell, a value outside single precision); nothing is written then.
    bool write_files(const std::string& egrid, const std::string& init, const GrdeclDeck& deck,
                     bool doubles);
    bool write_bytes(const GrdeclDeck& deck, bool doubles, std::string& egrid, std::string& init);
    const std::string& error() const { return error_; }

  private:
    std::string error_;
};

}  // namespace Orvane
