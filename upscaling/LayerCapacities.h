#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "CellVolumeCache.h"
#include "LorenzCurve.h"

namespace Orvane {
class SGrid;
}

namespace Durvex {

// Per K-layer of a grid, top first, the flow capacity k h and storage capacity phi h of the
// stratigraphic modified Lorenz plot, over the selected cells: active, in the region (empty
// or "everywhere": all cells), holding a permeability and a porosity value. h is the layer's
// mean cell thickness over those cells; with volume weighting the capacities are sum k V and
// sum phi V (phi V the pore volume). A layer without a selected cell has both capacities 0.
class LayerCapacities {
  public:
    // False, with an error in the host message window and `layers` empty, for a missing grid,
    // property or region.
    bool gather(const Orvane::SGrid* grid, int permeability, int porosity,
                const std::string& region, bool volume_weighted);

    const std::vector<LorenzCurve::Layer>& layers() const { return layers_; }
    // Cells left out because a value cannot be right (negative or not finite).
    std::size_t rejectedCells() const { return rejected_; }

  private:
    CellVolumeCache volumes_;
    std::vector<LorenzCurve::Layer> layers_;
    std::size_t rejected_ = 0;
};

}  // namespace Durvex
