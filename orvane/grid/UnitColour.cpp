/*
 * Normalises a colour to lower-case "#rrggbb" by folding the text to lower case, then either
 * checking its hex digits or looking it up in a fixed table of names.
 */
#include "UnitColour.h"

#include <array>
#include <utility>

namespace Orvane {

namespace {

// The basic web colour names and the few more people use for rock units.
constexpr std::array<std::pair<std::string_view, std::string_view>, 30> names = {{
    {"black", "#000000"},    {"white", "#ffffff"},     {"red", "#ff0000"},
    {"green", "#008000"},    {"blue", "#0000ff"},      {"yellow", "#ffff00"},
    {"cyan", "#00ffff"},     {"aqua", "#00ffff"},      {"magenta", "#ff00ff"},
    {"fuchsia", "#ff00ff"},  {"gray", "#808080"},      {"grey", "#808080"},
    {"silver", "#c0c0c0"},   {"maroon", "#800000"},    {"olive", "#808000"},
    {"lime", "#00ff00"},     {"teal", "#008080"},      {"navy", "#000080"},
    {"purple", "#800080"},   {"orange", "#ffa500"},    {"brown", "#a52a2a"},
    {"pink", "#ffc0cb"},     {"gold", "#ffd700"},      {"tan", "#d2b48c"},
    {"beige", "#f5f5dc"},    {"khaki", "#f0e68c"},     {"darkgreen", "#006400"},
    {"darkblue", "#00008b"}, {"lightgray", "#d3d3d3"}, {"lightgrey", "#d3d3d3"},
}};

// Accepts lower-case digits only, so the text must be folded first.
bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string UnitColour::parse(std::string_view text) {
    std::string lower(text);
    // Folds ASCII letters only, independent of the locale; the table lookup relies on it too,
    // since its names are lower case.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (lower.size() > 1 && lower[0] == '#') {
        for (size_t i = 1; i < lower.size(); ++i)
            if (!is_hex(lower[i])) return {};
        if (lower.size() == 7) return lower;
        // Each digit of the short form is doubled: "#F80" becomes "#ff8800".
        if (lower.size() == 4)
            return {'#', lower[1], lower[1], lower[2], lower[2], lower[3], lower[3]};
        // Any other digit count is refused, such as the eight digits of a colour with alpha.
        return {};
    }
    for (const auto& [name, hex] : names)
        if (name == lower) return std::string(hex);
    return {};
}

}  // namespace Orvane
