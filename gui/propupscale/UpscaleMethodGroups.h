#pragma once
#include <string>
#include <vector>

namespace Durvex {

// The fixed groups of upscaling methods that decide which rows of the property upscaling
// wizard apply and how its command reads the permeability along the axes. Each group lists the
// methods' type() names.
class UpscaleMethodGroups {
  public:
    // No weighting for the porosity class.
    static const std::vector<std::string>& unweighted();
    // Take boundary conditions.
    static const std::vector<std::string>& flow_based();
    // Take a solver method.
    static const std::vector<std::string>& solver();
    // Read the fine permeability along I, J and K.
    static const std::vector<std::string>& tensor_input();
    // Write the coarse permeability along I, J and K.
    static const std::vector<std::string>& tensor_output();
};

}  // namespace Durvex
