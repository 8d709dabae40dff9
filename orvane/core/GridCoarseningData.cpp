/*
 * Records merged cell ranges in three lists, one per axis, in the order they were added.
 */
#include "GridCoarseningData.h"

namespace Orvane {

void GridCoarseningData::add_modification(int axis, int from, int to, int step) {
    // An axis outside 0 to 2 is ignored silently; the range and step are stored unchecked.
    if (axis < 0 || axis > 2) return;
    modifications_[size_t(axis)].push_back({from, to, step});
}

const std::vector<GridCoarseningData::Modification>& GridCoarseningData::get_modifications(
    int axis) const {
    // Static, so the reference returned for an invalid axis stays valid.
    static const std::vector<Modification> none;
    return axis < 0 || axis > 2 ? none : modifications_[size_t(axis)];
}

void GridCoarseningData::add_modifications(int axis, const std::vector<Modification>& mods) {
    if (axis < 0 || axis > 2) return;
    auto& list = modifications_[size_t(axis)];
    list.insert(list.end(), mods.begin(), mods.end());
}

bool GridCoarseningData::empty() const {
    for (const auto& l : modifications_)
        if (!l.empty()) return false;
    return true;
}

}  // namespace Orvane
