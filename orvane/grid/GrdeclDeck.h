#pragma once

#include <string>
#include <utility>
#include <vector>

#include "GridMapInfo.h"

namespace Orvane {

// A corner-point grid as read from or written to Eclipse GRDECL text. Cell arrays run with I
// fastest, then J, then K (K = 0 is the top layer), as in the file.
struct GrdeclDeck {
    int ni = 0, nj = 0, nk = 0;
    std::vector<double> coord;  // (ni+1)*(nj+1)*6, Eclipse COORD order
    std::vector<double> zcorn;  // 8*ni*nj*nk, Eclipse ZCORN order
    std::vector<int> actnum;    // ni*nj*nk, empty = all active
    // Cell keywords in file order. A value left at its default ("N*" on a keyword's first
    // definition) is NaN for real keywords and 0 for integer keywords.
    std::vector<std::pair<std::string, std::vector<double>>> real_keywords;
    std::vector<std::pair<std::string, std::vector<int>>> int_keywords;
    GridMapInfo map;  // MAPUNITS, MAPAXES, GRIDUNIT, GDORIENT
    std::vector<std::string> warnings;

    size_t cell_count() const { return size_t(ni) * size_t(nj) * size_t(nk); }
    // Values of the geometry, the activity and every cell keyword.
    size_t value_count() const;
    const std::vector<double>* real_keyword(const std::string& name) const;
    const std::vector<int>* int_keyword(const std::string& name) const;
};

}  // namespace Orvane
