#pragma once
#include <string>

#include "SGrid.h"

namespace Orvane {

// Gives a grid without stratigraphic units an activity model: one unit per zone of its
// zonation when it carries one, else a single unit holding every layer. Each unit is
// proportional, with the mean thickness of its active cells as cell thickness.
class SGridLayeringFiller {
  public:
    // Empty when the grid can be filled, else why not.
    static std::string check(const SGrid& grid);
    static void fill(SGrid& grid);
};

}  // namespace Orvane
