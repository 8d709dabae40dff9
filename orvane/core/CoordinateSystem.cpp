/*
 * Holds the one default coordinate system, created on first use and shared by its callers.
 */
#include "CoordinateSystem.h"

namespace Orvane {

CoordinateSystem* CoordinateSystem::default_map() {
    static CoordinateSystem system;
    return &system;
}

}  // namespace Orvane
