/*
 * Turns statistics into cell text, with an empty string for a missing or non-finite result.
 */
#include "flow_unit_cell_text.h"

#include <cmath>

#include "Durvex_gui_init.h"

namespace Durvex {

QString flow_unit_mean_text(const Orvane::GSData& data) {
    return data.has_value() ? QString::number(data.mean, 'g', 5) : QString();
}

QString flow_unit_delta_text(float delta) {
    if (!std::isfinite(delta)) return QString();
    // Small values collapse before rounding: -0.008 gives "0.00", where two decimals alone would
    // give "-0.01".
    return QString::number(std::fabs(delta) <= 0.01f ? 0.0 : double(delta), 'f', 2);
}

QString flow_unit_heterogeneity_text(float value) {
    if (!std::isfinite(value)) return QString();
    return QString::number(std::fabs(value) <= 0.001f ? 0.0 : double(value), 'g', 3);
}

}  // namespace Durvex
