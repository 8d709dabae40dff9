#include "ZonationWriter.h"

namespace Orvane {

std::string ZonationWriter::text(const std::vector<LayerInfo>& units) {
    std::string out;
    int k = 1;
    for (const LayerInfo& unit : units) {
        out += '\'';
        for (char c : unit.rock_feature_name()) out += c == '\'' ? "''" : std::string(1, c);
        out += "' " + std::to_string(k) + " - " + std::to_string(k + unit.nb_k_cells() - 1);
        if (!unit.colour().empty()) out += " " + unit.colour();
        out += '\n';
        k += unit.nb_k_cells();
    }
    return out;
}

}  // namespace Orvane
