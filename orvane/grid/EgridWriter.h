#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "GrdeclDeck.h"

namespace Orvane {

// Writes a deck as the simulator's binary grid file (EGRID: FILEHEAD, MAPUNITS, MAPAXES,
// GRIDUNIT, GDORIENT, GRIDHEAD, COORD, ZCORN, ACTNUM, ENDGRID) and its INIT file (INTEHEAD with
// the grid's dimensions, unit system and active cells, LOGIHEAD, DOUBHEAD, then the cell
// keywords given for the active cells), big-endian, in the records and headers the simulator
// writes and EgridReader reads. GRIDUNIT is always written, METRES when the deck gives none.
// Geometry, map axes and real keywords in single precision (what the simulator reads) or in
// double. Reports its progress in values of the deck and stops at a record when asked.
class EgridWriter {
  public:
    // False, with error() set, when the deck cannot be written that way (a real keyword without
    // a value in an active cell, a value outside single precision, an array too long for the
    // file, a map or unit text longer than the file's 8 characters); nothing is written then.
    // An empty `init` writes no INIT file.
    bool write_files(const std::string& egrid, const std::string& init, const GrdeclDeck& deck,
                     bool doubles);
    bool write_bytes(const GrdeclDeck& deck, bool doubles, std::string& egrid, std::string& init);
    const std::string& error() const { return error_; }
    // What the last write changed on the way, for the user (map axes rounded to single
    // precision).
    const std::vector<std::string>& warnings() const { return warnings_; }

    // Arrays of more values are refused: the file holds each count in 32 bits.
    void set_max_array_values(uint64_t values) { max_array_values_ = values; }

  private:
    uint64_t max_array_values_ = std::numeric_limits<int32_t>::max();
    std::string error_;
    std::vector<std::string> warnings_;
};

}  // namespace Orvane
