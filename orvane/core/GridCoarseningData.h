#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace Orvane {

// Which runs of cells were merged, per axis (0 = I, 1 = J, 2 = K): 1-based inclusive cell
// ranges merged in groups of `step` cells.
class GridCoarseningData {
  public:
    struct Modification {
        int from = 0, to = 0, step = 0;
        bool operator==(const Modification&) const = default;
    };

    void add_modification(int axis, int from, int to, int step);
    const std::vector<Modification>& get_modifications(int axis) const;
    void add_modifications(int axis, const std::vector<Modification>& modifications);
    bool empty() const;

  private:
    std::array<std::vector<Modification>, 3> modifications_;
};

}  // namespace Orvane
