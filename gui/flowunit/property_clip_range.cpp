/*
 * Finds the two ends of a property's colour range, taking each from the style's clip if it parses
 * and otherwise from a scan of the finite values.
 */
#include "property_clip_range.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CommandOptions.h"
#include "Durvex_gui_init.h"
#include "GridProperty.h"

namespace Durvex {

bool property_clip_range(const Orvane::GridProperty& property, double& low, double& high) {
    const Orvane::Style* style = property.style();
    std::string text;
    const bool has_low =
        style && style->find_attribute("low_clip", text) && Orvane::parse_double(text, low);
    const bool has_high =
        style && style->find_attribute("high_clip", text) && Orvane::parse_double(text, high);
    if (has_low && has_high) return true;
    // Without clips the colours span the data, as the host's views show the property.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    const auto& values = property.values();
    for (size_t c = 0; c < values.size(); ++c)
        if (property.has_value(c) && std::isfinite(values[c])) {
            lo = std::min(lo, double(values[c]));
            hi = std::max(hi, double(values[c]));
        }
    // The bounds are still inverted infinities if no finite value was found, so this fails even
    // when one clip was set; a single constant value passes.
    if (lo > hi) return false;
    // A low clip of 5 over data from 2 to 9 gives 5 to 9.
    if (!has_low) low = lo;
    if (!has_high) high = hi;
    return true;
}

}  // namespace Durvex
