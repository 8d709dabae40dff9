/*
 * Builds a fixed set of named colour maps once and hands out pointers to them. The constructor
 * fills the table, interpolating between key colours or taking a plain list; after that it is only
 * read, so a pointer from `find` stays valid as long as the library does.
 */
#include "ColormapLib.h"

#include <algorithm>
#include <cmath>

namespace Orvane {

namespace {

// Linear interpolation between key colours, `n` entries.
Colormap ramp(const std::string& name, const std::vector<ColorRGB>& keys, int n) {
    std::vector<ColorRGB> colors;
    colors.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Position of entry i along the keys. A single entry takes the first key instead of
        // dividing by zero. For "flag", 33 entries over 3 keys, entry 8 gives t = 0.5, halfway
        // from blue to white.
        const double t = n == 1 ? 0.0 : double(i) / (n - 1) * double(keys.size() - 1);
        // The last entry has t = keys.size() - 1; the clamp keeps k + 1 inside the list and f
        // becomes 1. At least two keys are needed, as the subtraction is unsigned.
        const size_t k = std::min(size_t(t), keys.size() - 2);
        const float f = float(t - double(k));
        const ColorRGB& a = keys[k];
        const ColorRGB& b = keys[k + 1];
        colors.push_back({a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f});
    }
    return Colormap(name, std::move(colors));
}

}  // namespace

ColormapLib* ColormapLib::instance() {
    static ColormapLib lib;
    return &lib;
}

ColormapLib::ColormapLib() {
    maps_["rainbow"] = ramp("rainbow", {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, 64);
    maps_["flag"] = ramp("flag", {{0, 0, 0.8f}, {1, 1, 1}, {0.8f, 0, 0}}, 33);
    maps_["grey"] = ramp("grey", {{0, 0, 0}, {1, 1, 1}}, 64);
    maps_["facies"] = Colormap("facies", {{0.95f, 0.85f, 0.3f},
                                          {0.55f, 0.35f, 0.15f},
                                          {0.3f, 0.6f, 0.9f},
                                          {0.4f, 0.75f, 0.35f},
                                          {0.85f, 0.4f, 0.6f},
                                          {0.6f, 0.6f, 0.6f},
                                          {0.9f, 0.55f, 0.2f},
                                          {0.5f, 0.3f, 0.7f}});
}

const Colormap* ColormapLib::find(const std::string& name) const {
    auto it = maps_.find(name);
    return it == maps_.end() ? nullptr : &it->second;
}

std::vector<std::string> ColormapLib::names() const {
    std::vector<std::string> result;
    for (const auto& [name, map] : maps_) result.push_back(name);
    return result;
}

}  // namespace Orvane
