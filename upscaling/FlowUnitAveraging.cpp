/*
 * Tells from a method's type name which settings it takes. The weighting test lists the
 * exceptions, so a method not named there, a newly added one included, is taken to accept volume
 * weights.
 */
#include "FlowUnitAveraging.h"

#include "UpscalerTypes.h"

namespace Durvex {

bool FlowUnitAveraging::takes_volume_weights(const std::string& method) {
    return method != MaxUpscalerType::type() && method != MinUpscalerType::type() &&
           method != MostProbableUpscalerType::type() && method != SumUpscalerType::type() &&
           method != MedianUpscalerType::type() && method != NumberUpscalerType::type() &&
           method != DykstraParsonCoeffUpscalerType::type();
}

bool FlowUnitAveraging::takes_power(const std::string& method) {
    return method == PowerUpscalerType::type();
}

}  // namespace Durvex
