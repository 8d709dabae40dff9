/*
 * Finds the unit of a property and appends it to the name in parentheses for display.
 */
#include "PropertyUnit.h"

#include "GridProperty.h"

namespace Orvane {

std::string property_unit(const GridProperty& property) {
    std::string unit;
    // A unit found in the style wins, even over the mD default of permeability.
    if (const Style* style = property.style(); style && style->find_attribute("unit", unit))
        return unit;
    return property.class_name() == "permeability" ? "mD" : std::string();
}

std::string property_title(const GridProperty& property) {
    const std::string unit = property_unit(property);
    return unit.empty() ? property.name() : property.name() + " (" + unit + ")";
}

}  // namespace Orvane
