#pragma once
#include <ostream>

namespace Durvex {

class OQFlowUnitWidget;

// The flow-unit analysis as tab-separated text: the panels' settings, aligned with their four
// table columns, then every table row as shown.
class FlowUnitTextReport {
  public:
    static void write(const OQFlowUnitWidget& widget, std::ostream& out);
};

}  // namespace Durvex
