#pragma once

namespace Durvex {

// The host command "flow_unit_analysis", run on the fine grid (see FlowUnitAnalysisRequest):
// the flow-unit statistics and the automatic grouping of the Flow Unit Analysis window, in
// batch. It prints the groups as the sections text of the vertical merge with a line per flow
// unit, or, given a name, makes the flow-unit grid the window's Apply makes: the vertical merge
// run through the host's executer, then the upgridding record. On an error nothing changes.
class FlowUnitAnalysisVerb {
  public:
    static void register_verb();
};

}  // namespace Durvex
