#pragma once

namespace Orvane {
class GridProperty;
}

namespace Durvex {

// The value range a property's colours span: the style's "low_clip" and "high_clip" where
// set, else the smallest and largest value the property holds. False when neither gives a
// value (an empty property without clips).
bool property_clip_range(const Orvane::GridProperty& property, double& low, double& high);

}  // namespace Durvex
