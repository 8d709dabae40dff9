#pragma once
#include <string>
#include <vector>

namespace Durvex {

// The factory domain of the upscaling methods in the host's factory library. Under it,
// "upgridder" lists the methods for layer statistics and each property class ("porosity",
// "permeability", "indicator") the methods valid for it; each factory's last path component is
// the method's type().
std::string DurvexGridObjUpscalerFactoriesDomain();

class UpscalerFactories {
  public:
    static void register_all();
    static void unregister_all();
    // The method names listed under a sub-name, in listing order.
    static std::vector<std::string> methods(const std::string& sub_name);
};

}  // namespace Durvex
