#pragma once
#include <memory>
#include <string>
#include <vector>

#include "LayerInfo.h"
#include "SGrid.h"

namespace Orvane {

// Makes box-shaped grids for tests and the sample model: cells of one size, optional vertical
// faults that shift the cells beyond a pillar line downwards, optional stratigraphic units.
class SGridBuilder {
  public:
    SGridBuilder(int ni, int nj, int nk) : dims_{ni, nj, nk} {}

    SGridBuilder& cell_size(double dx, double dy, double dz);
    SGridBuilder& origin(double x, double y, double top);
    // Cells with index >= `line` along `axis` (0 I, 1 J) move down by `throw_depth`.
    SGridBuilder& fault(int axis, int line, double throw_depth);
    // Units are listed from the top; their layer counts must add up to the K cells.
    SGridBuilder& unit(const std::string& name, int layers,
                       LayerInfo::LayeringStyle style = LayerInfo::Proportional);

    std::unique_ptr<SGrid> build(const std::string& name) const;
    // Builds and registers the grid; null (with the registry's error) when the name is taken.
    SGrid* add(const std::string& name) const;

  private:
    struct Fault {
        int axis, line;
        double throw_depth;
    };
    int dims_[3];
    double size_[3] = {100, 100, 10};
    double origin_[3] = {0, 0, 1000};
    std::vector<Fault> faults_;
    std::vector<LayerInfo> units_;
};

}  // namespace Orvane
