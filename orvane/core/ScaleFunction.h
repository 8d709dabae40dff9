#pragma once
#include <string>

namespace Orvane {

// The host's math functions for colour scales: "linear", "log" (base 10), "ln", "sqrt",
// "square", "exp". An unknown name is linear. Values outside a function's domain give NaN.
double apply_scale_function(const std::string& name, double value);
// The value whose function value is `y`: the inverse of apply_scale_function ("square" gives the
// root that is not negative).
double invert_scale_function(const std::string& name, double y);

}  // namespace Orvane
