#pragma once
#include <vector>

#include "LayerInfo.h"

namespace Orvane {

// The stratigraphic information of a grid: its units from the top down, each covering a run
// of K-layers; together they cover every layer.
class SGridActivityModel {
  public:
    SGridActivityModel() = default;
    explicit SGridActivityModel(std::vector<LayerInfo> layers) : layers_(std::move(layers)) {}

    const std::vector<LayerInfo>& layers() const { return layers_; }
    std::vector<LayerInfo>& layers() { return layers_; }
    int number_of_layers() const { return int(layers_.size()); }
    // The unit holding K-layer k (0-based), or -1.
    int layer_index(int k) const;
    const LayerInfo* layer(int index) const;
    // First K-layer (0-based) of unit `index`.
    int first_k(int index) const;
    int total_k_cells() const;

  private:
    std::vector<LayerInfo> layers_;
};

}  // namespace Orvane
