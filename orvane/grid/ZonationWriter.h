#pragma once
#include <string>
#include <vector>

#include "LayerInfo.h"

namespace Orvane {

// Writes stratigraphic units in the layer-range form ZonationReader reads:
// 'NAME' K1 - K2 [#rrggbb] per unit, 1-based and inclusive, quotes in names doubled.
class ZonationWriter {
  public:
    static std::string text(const std::vector<LayerInfo>& units);
    // False when the file cannot be written.
    static bool write_file(const std::string& path, const std::vector<LayerInfo>& units);
};

}  // namespace Orvane
