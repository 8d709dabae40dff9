#pragma once
#include <string>
#include <vector>

namespace Orvane {

// Red, green and blue as fractions in [0, 1].
struct ColorRGB {
    float r = 1, g = 1, b = 1;
};

// A named, ordered list of colours.
class Colormap {
  public:
    Colormap() = default;
    Colormap(std::string name, std::vector<ColorRGB> colors)
        : name_(std::move(name)), colors_(std::move(colors)) {}

    const std::string& name() const { return name_; }
    int number_of_colors() const { return int(colors_.size()); }
    // False when `index` is outside the map.
    bool color(int index, ColorRGB& out) const;
    const std::vector<ColorRGB>& colors() const { return colors_; }

  private:
    std::string name_;
    std::vector<ColorRGB> colors_;
};

}  // namespace Orvane
