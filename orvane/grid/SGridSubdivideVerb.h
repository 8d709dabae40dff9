#pragma once
#include "Command.h"

namespace Orvane {

// "orvane sgrid_subdivide_multiple_sections name NEW sgrid SOURCE direction "vertical"
//  sections C+E+LAYERING+T+... [copy_properties 0|1] [properties NAMES|all_properties]
//  [copy_fb_regions 0|1] [copy_regions 0|1] [regions NAMES|all_regions] [copy_style 0|1]
//  [vertical_cell_thickness 0|1] [percent_cell_thickness 0|1] [model_info 0|1]"
// Each section record is a 0-based cell, the number of cells added, "proportional",
// "parallel_to_top" or "parallel_to_base", and the thickness of the new cells (ignored when
// proportional). Without a properties or regions list, all of them are copied.
class SGridSubdivideVerb {
  public:
    static bool run(const Command& command);
};

}  // namespace Orvane
