#pragma once
#include <string>
#include <vector>

#include "GrdeclDeck.h"
#include "SGrid.h"

namespace Orvane {

// Which property or region of a grid is written under which GRDECL keyword on export, as the
// export verb's option gives it: "PermI=PERMX+PermJ=PERMY+porosity=PORO+upper=FIPNUM".
// A property is written under one keyword; a region becomes an integer keyword, 1 inside and 0
// outside, and several regions given the same keyword become 1, 2, ... in the order named.
class GrdeclExportKeywords {
  public:
    struct Choice {
        std::string object;   // property or region of the grid
        std::string keyword;  // upper case, as the reader keeps it
        bool operator==(const Choice&) const = default;
    };

    // False, with `problem`, when the text is not NAME=KEYWORD joined by "+"; an empty text
    // chooses nothing.
    static bool parse(const std::string& text, std::vector<Choice>& choices, std::string& problem);
    // The text parse() reads.
    static std::string text(const std::vector<Choice>& choices);

    // Adds the chosen cell arrays to `deck`; false, with `problem` and the deck's keywords
    // unchanged, for an unknown object, a keyword the reader would not read back as that kind of
    // values, a keyword given twice or overlapping regions of one keyword.
    static bool fill(const SGrid& grid, const std::vector<Choice>& choices, GrdeclDeck& deck,
                     std::string& problem);

    // The keyword proposed for a property from its class and name (PORO, PERMX/Y/Z, NTG,
    // SATNUM, FIPNUM, ...), or empty when none fits.
    static std::string propose(const GridProperty& property);
};

}  // namespace Orvane
