#pragma once
#include <QString>

#include "GSData.h"

namespace Durvex {

// Display texts of the statistics cells; empty where a layer or unit has no value.
// Means: 5 significant digits.
QString flow_unit_mean_text(const Orvane::GSData& data);
// % difference: 2 decimals, 0 within 0.01 of zero.
QString flow_unit_delta_text(float delta);
// Heterogeneity: 3 significant digits, 0 within 0.001 of zero.
QString flow_unit_heterogeneity_text(float value);

}  // namespace Durvex
