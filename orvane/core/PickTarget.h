#pragma once
#include <memory>

#include "PickInfo.h"
#include "Point3.h"

namespace Orvane {

// Where a pick landed on an object, and what it hit there.
struct PickTarget {
    Point3 point;
    std::shared_ptr<PickInfo> info;
};

// One picked item of the selection; it may have no pick target (a pick on the background).
struct PickedItem {
    std::shared_ptr<PickTarget> target;
    const PickTarget* object_pick_target() const { return target.get(); }
};

}  // namespace Orvane
