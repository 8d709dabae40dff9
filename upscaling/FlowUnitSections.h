#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Orvane {
class GridCoarseningData;
class PercentageJobTracer;
}  // namespace Orvane

namespace Durvex {

// The flow units of a layer numbering (one 1-based flow-unit number per K-layer, top first,
// running 1, 2, 3 ... down the layers) in the two forms a coarser grid is made from: the
// sections of the vertical merge and the K modifications of the upgridding record. A flow unit
// of one layer is neither merged nor recorded.
class FlowUnitSections {
  public:
    struct Unit {
        int first = 0;  // 0-based first layer
        int size = 0;   // number of layers
    };

    static std::vector<Unit> units(const std::vector<int>& flow_units);
    // "first+last" (0-based) of every unit of two layers or more, joined by "+". With a progress
    // report, one step per unit; false, the text left unfinished, when it is asked to stop.
    static bool text(const std::vector<Unit>& units, std::string& text,
                     Orvane::PercentageJobTracer* progress = nullptr);
    // K (axis 2) from first + 1 to first + size, in one step of size, 1-based and inclusive.
    static std::unique_ptr<Orvane::GridCoarseningData> coarsening(const std::vector<Unit>& units);
};

}  // namespace Durvex
