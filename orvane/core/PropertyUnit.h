#pragma once
#include <string>

namespace Orvane {

class GridProperty;

// The unit of a property's values, for legends and axis titles: its style's "unit" attribute
// where set, else the unit its class is measured in ("mD" for permeability); empty when none
// is known (porosity and net-to-gross are fractions, codes have none).
std::string property_unit(const GridProperty& property);
// "NAME (UNIT)", or the name alone without a unit.
std::string property_title(const GridProperty& property);

}  // namespace Orvane
