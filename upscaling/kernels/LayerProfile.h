#pragma once

#include <span>
#include <vector>

namespace Durvex {

// A property profile down the layers, drawn like a well log: value across, layer K (1-based)
// down. Layer k spans the depths k - 0.5 to k + 0.5, so flow units and stratigraphic units
// meet at half-integer depths.
//
// Inputs, per layer top first: its mean (NaN: no valid cell), its 1-based flow-unit number and
// its stratigraphic-unit index; per flow unit (at number - 1) its mean (NaN: no value).
struct LayerProfile {
    struct Point {
        double value = 0.0;
        double depth = 0.0;
    };
    struct LayerPoint {
        int layer = 0;  // 1-based K
        int unit = 0;   // 1-based flow unit
        double value = 0.0;
    };
    struct UnitSpan {
        int unit = 0;
        double top = 0.0;     // depth of the top of its first layer
        double bottom = 0.0;  // depth of the bottom of its last layer
        double mean = 0.0;    // NaN: no value
    };

    // Runs of adjacent layers with a value; an empty layer breaks the line.
    std::vector<std::vector<LayerPoint>> layerRuns;
    // The flow-unit mean as a step line: runs of adjacent units with a value, each unit a
    // vertical segment at its mean, joined across unit boundaries.
    std::vector<std::vector<Point>> unitSteps;
    // Every flow unit in order, for shading alternate units.
    std::vector<UnitSpan> units;
    // Depths where the stratigraphic unit changes, with the index of the unit below.
    std::vector<std::pair<double, int>> stratBoundaries;

    // False (profile empty) when the layer lists differ in size or a unit number is < 1.
    static bool build(std::span<const double> layerMeans, std::span<const int> flowUnits,
                      std::span<const double> unitMeans, std::span<const int> stratUnits,
                      LayerProfile& profile);
};

}  // namespace Durvex
