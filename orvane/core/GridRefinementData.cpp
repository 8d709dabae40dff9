/*
 * Records subdivided cell ranges in three lists, one per axis, in the order they were added.
 */
#include "GridRefinementData.h"

namespace Orvane {

void GridRefinementData::add_modification(int axis, int from, int to, int amount, float thickness,
                                          LayerInfo::LayeringStyle style) {
    // An axis outside 0 to 2 is dropped silently; the other values are stored unchecked.
    if (axis < 0 || axis > 2) return;
    modifications_[size_t(axis)].push_back({from, to, amount, thickness, style});
}

const std::vector<GridRefinementData::Modification>& GridRefinementData::get_modifications(
    int axis) const {
    // Gives an invalid axis an empty list that outlives the call.
    static const std::vector<Modification> none;
    return axis < 0 || axis > 2 ? none : modifications_[size_t(axis)];
}

bool GridRefinementData::empty() const {
    for (const auto& l : modifications_)
        if (!l.empty()) return false;
    return true;
}

}  // namespace Orvane
