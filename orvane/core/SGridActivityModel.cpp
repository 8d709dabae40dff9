/*
 * Relates K-layers to stratigraphic units by summing layer counts from the top.
 */
#include "SGridActivityModel.h"

namespace Orvane {

int SGridActivityModel::layer_index(int k) const {
    if (k < 0) return -1;
    int top = 0;
    for (size_t u = 0; u < layers_.size(); ++u) {
        top += layers_[u].nb_k_cells();
        // Units of 3 and 2 layers: k = 3 fails 3 < 3, passes 3 < 5 and gives unit 1.
        if (k < top) return int(u);
    }
    return -1;
}

const LayerInfo* SGridActivityModel::layer(int index) const {
    if (index < 0 || index >= int(layers_.size())) return nullptr;
    return &layers_[size_t(index)];
}

int SGridActivityModel::first_k(int index) const {
    int k = 0;
    // An index past the end yields the total.
    for (int u = 0; u < index && u < int(layers_.size()); ++u) k += layers_[size_t(u)].nb_k_cells();
    return k;
}

int SGridActivityModel::total_k_cells() const {
    return first_k(int(layers_.size()));
}

}  // namespace Orvane
