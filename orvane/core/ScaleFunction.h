#pragma once
#include <string>

namespace Orvane {

// The host's math functions for colour scales: "linear", "log" (base 10), "ln", "sqrt",
// "square", "exp". An unknown name is linear. Values outside a function's domain give NaN.
double apply_scale_function(const std::string& name, double value);

}  // namespace Orvane
