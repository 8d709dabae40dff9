#pragma once
#include <string>

namespace Durvex {

// How the flow-unit statistics take the settings of an averaging method: order statistics, sums,
// counts and codes take no volume weighting, and only Power takes an exponent, which the layer
// statistics keep within [-1, 1] (harmonic to arithmetic).
class FlowUnitAveraging {
  public:
    static bool takes_volume_weights(const std::string& method);
    static bool takes_power(const std::string& method);
    static bool power_in_range(double power) { return power >= -1.0 && power <= 1.0; }
};

}  // namespace Durvex
