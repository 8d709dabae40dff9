#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "LayerInfo.h"

namespace Orvane {

// Which runs of cells were subdivided, per axis (0 = I, 1 = J, 2 = K): each cell of the
// 1-based inclusive range became `amount` cells of the given layering and thickness.
class GridRefinementData {
  public:
    struct Modification {
        int from = 0, to = 0, amount = 0;
        float thickness = 0;
        LayerInfo::LayeringStyle style = LayerInfo::Proportional;
    };

    void add_modification(int axis, int from, int to, int amount, float thickness,
                          LayerInfo::LayeringStyle style);
    const std::vector<Modification>& get_modifications(int axis) const;
    bool empty() const;

  private:
    std::array<std::vector<Modification>, 3> modifications_;
};

}  // namespace Orvane
