#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace Durvex {

// The stratigraphic modified Lorenz plot: per layer a flow capacity F (k h) and a storage
// capacity S (phi h), accumulated top down and normalised by their totals, so that the curve
// runs from (0, 0) to (1, 1) and a change of slope marks a change of flow unit.
//
// A layer without a valid cell has F = S = 0 (or NaN) and adds nothing: its end point repeats
// the one above. Negative or non-finite capacities count as 0. Without a positive total of
// both capacities there is no curve (empty points, coefficient NaN).
//
// The Lorenz coefficient is twice the area between the diagonal and the curve of the same
// layers sorted by decreasing F / S (the classic Lorenz curve): 0 for a homogeneous sequence,
// towards 1 when a few layers carry all the flow. The stratigraphic curve itself may cross the
// diagonal, so its own area would let layers cancel.
class LorenzCurve {
  public:
    struct Layer {
        double flow = 0.0;     // F
        double storage = 0.0;  // S
    };
    struct Point {
        double storage = 0.0;  // cumulative S / total S
        double flow = 0.0;     // cumulative F / total F
    };

    // points[0] is (0, 0) and points[l + 1] the end of layer l (0-based, top first).
    std::vector<Point> points;
    double coefficient = std::numeric_limits<double>::quiet_NaN();

    static LorenzCurve compute(std::span<const Layer> layers);
};

}  // namespace Durvex
