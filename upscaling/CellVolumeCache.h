#pragma once
#include <cstdint>
#include <vector>

namespace Orvane {
class SGridGeometry;
}

namespace Durvex {

// The cell volumes of the last geometry asked for, kept until the geometry's revision changes:
// statistics asked again and again on one grid pay for the corner-point volumes once.
class CellVolumeCache {
  public:
    // Per cell, in cell index order; computed on several threads when the geometry is new.
    const std::vector<double>& volumes(const Orvane::SGridGeometry& geometry);

  private:
    std::uint64_t revision_ = 0;  // 0: none yet (revisions start at 1)
    std::vector<double> volumes_;
};

}  // namespace Durvex
