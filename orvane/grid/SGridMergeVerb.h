#pragma once
#include "Command.h"

namespace Orvane {

// "orvane sgrid_merge_multiple_sections name NEW sgrid SOURCE direction "vertical"
//  sections F1+L1+F2+L2... [copy_properties 0|1] [property_sections P1+P2...|-1]
//  [properties NAMES|all_properties] [copy_fb_regions 0|1] [copy_regions 0|1]
//  [regions NAMES|all_regions] [region_mode 0..3] [percentile P] [copy_style 0|1] [model_info 0|1]"
// Sections are 0-based first and last cells of the groups; property_sections gives, per group,
// the source cell whose values the merged cell takes (-1 or absent: no property is copied).
// model_info 1 measures each stratigraphic unit's cell thickness on the new grid.
class SGridMergeVerb {
  public:
    static bool run(const Command& command);
};

}  // namespace Orvane
