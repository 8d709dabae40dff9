#pragma once
#include <string>
#include <string_view>

namespace Orvane {

// Colours of stratigraphic units as zonation files give them: "#rrggbb", "#rgb" or a common
// colour name ("red", "darkgreen", ...), case-insensitive.
class UnitColour {
  public:
    // The colour as "#rrggbb" (lower case), or empty when `text` is no colour.
    static std::string parse(std::string_view text);
};

}  // namespace Orvane
