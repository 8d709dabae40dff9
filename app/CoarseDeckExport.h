#pragma once
#include <QString>

namespace OrvaneApp {

// File > Export Coarse Deck...: asks for the deck's name (GRID.DATA proposed) and writes a
// simulation deck for a grid made from one read from a deck (export_deck). False when there is
// no grid, the user cancelled, or the command failed (the host told why).
class CoarseDeckExport {
  public:
    static bool run(const QString& grid);
};

}  // namespace OrvaneApp
