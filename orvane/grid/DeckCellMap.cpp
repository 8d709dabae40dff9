/*
 * Turns the shared node planes of each axis into a table from fine index to coarse index, and
 * refuses planes between which the coarse index does not advance by exactly one.
 */
#include "DeckCellMap.h"

namespace Orvane {

bool DeckCellMap::build(const GridPlanes& planes, std::string& problem) {
    for (size_t a = 0; a < 3; ++a) {
        const SharedPlanes& axis = planes[a];
        std::vector<int> map(axis.empty() ? 0 : size_t(axis.back().first));
        for (size_t p = 1; p < axis.size(); ++p) {
            const auto [f0, c0] = axis[p - 1];
            const auto [f1, c1] = axis[p];
            if (c1 - c0 != 1) {
                problem = std::string("its cells ") + "IJK"[a] + " " + std::to_string(c0 + 1) +
                          " to " + std::to_string(c1) + " split cell " + "IJK"[a] + " " +
                          std::to_string(f0 + 1) + " of the deck's grid";
                return false;
            }
            // Planes (0,0), (3,1), (5,2) give the table 0 0 0 1 1.
            for (int f = f0; f < f1; ++f) map[size_t(f)] = c0;
        }
        coarse_[a] = axis.empty() ? 0 : axis.back().second;
        coarse_of_[a] = std::move(map);
    }
    return true;
}

}  // namespace Orvane
