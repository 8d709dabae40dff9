#pragma once
#include <string>

#include "Command.h"
#include "GuessMethod.h"

namespace Orvane {
class SGrid;
}

namespace Durvex {

// One flow_unit_analysis command, read and checked in full before anything is computed:
//   orvane on SGrid FINE flow_unit_analysis property P [over_property Q] method "M" [power X]
//     [region R] [weight_using_volume 0|1] criterion C (number N | threshold V) [name NEW]
// The layer statistics of P (or of P / Q) by the method M over the active cells of the region R
// ("everywhere" by default), weighted by cell volume (by default) where the method takes
// weights; the layers grouped by criterion C (0 to 5, as listed by GuessMethod) into N flow units
// or by the threshold V. Without `name` the groups are printed; with it the flow-unit grid NEW
// is made.
struct FlowUnitAnalysisRequest {
    Orvane::SGrid* grid = nullptr;
    int property = -1;
    int over_property = -1;  // -1: no ratio
    std::string region = "everywhere";
    std::string method;
    double power = 1.0;
    bool weight_using_volume = true;  // as asked; weighted() says whether the method takes it
    GuessMethod criterion = GuessMethod::NumberOfFlowUnits;
    double value = 0;  // the number of flow units or the threshold
    std::string name;  // empty: print the groups only

    // False, with an error naming the verb and the faulty option, object or value.
    static bool read(const Orvane::Command& command, FlowUnitAnalysisRequest& request);

    static std::string verb() { return "flow_unit_analysis"; }
    bool weighted() const;
};

}  // namespace Durvex
