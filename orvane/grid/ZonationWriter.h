#pragma once
#include <string>
#include <vector>

#include "LayerInfo.h"

namespace Orvane {

// Writes stratigraphic units in the layer-range form ZonationReader reads:
// 'NAME' K1 - K2 [#rrggbb] per unit, 1-based and inclusive, quotes in names doubled. The
// export verb writes the text to its file together with the grid's.
class ZonationWriter {
  public:
    static std::string text(const std::vector<LayerInfo>& units);
};

}  // namespace Orvane
