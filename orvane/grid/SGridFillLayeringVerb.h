#pragma once
#include "Command.h"

namespace Orvane {

// "orvane on SGrid NAME sgrid_fill_layering_info": gives the grid stratigraphic units (see
// SGridLayeringFiller). Takes no option.
class SGridFillLayeringVerb {
  public:
    static bool run(const Command& command);
};

}  // namespace Orvane
