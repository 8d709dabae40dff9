#pragma once

#include <cstdint>
#include <string>

#include "BinaryKeywordReader.h"
#include "GrdeclDeck.h"

namespace Orvane {

// Reads the simulator's binary grid (EGRID: GRIDHEAD, COORD, ZCORN, ACTNUM, MAPUNITS, MAPAXES,
// GRIDUNIT, GDORIENT, up to ENDGRID) and, beside it, its INIT arrays: the cell keywords the
// GRDECL reader keeps (PORO, PERMX/Y/Z, NTG, region numbers, ...), given for every cell or for
// the active cells only. An INIT file whose header or cell arrays do not fit the grid is
// refused. Local grid refinements, non-neighbour connections and other arrays are skipped with
// a warning. Never throws: on failure
// read() returns false, leaves `deck` untouched and error() says what and where.
class EgridReader {
  public:
    // `init` may be empty: the grid without properties.
    bool read(const std::string& egrid, const std::string& init, GrdeclDeck& deck);
    const std::string& error() const { return error_; }

    // Grids with more cells are refused before anything is allocated for them.
    void set_max_cells(uint64_t max_cells) { max_cells_ = max_cells; }

  private:
    bool read_grid(const std::string& path, GrdeclDeck& deck);
    bool read_init(const std::string& path, GrdeclDeck& deck);
    // The INIT file's header against the grid read: false, saying both, when they differ.
    bool check_init_head(const std::string& path, const BinaryKeywordReader::Array& head,
                         const GrdeclDeck& deck, size_t active_cells);
    bool fail(const std::string& message);
    // Tells the running command's progress report how far the files are read, and stops there
    // when the user asked (once per array).
    void report_progress() const;

    uint64_t max_cells_ = 500'000'000;
    BinaryKeywordReader file_;
    uint64_t done_before_ = 0;  // bytes of the files read before the current one
    std::string error_;
};

}  // namespace Orvane
