/*
 * Looks up a colour by index, leaving `out` untouched when the index is out of range.
 */
#include "Colormap.h"

namespace Orvane {

bool Colormap::color(int index, ColorRGB& out) const {
    if (index < 0 || index >= int(colors_.size())) return false;
    out = colors_[size_t(index)];
    return true;
}

}  // namespace Orvane
