#pragma once
#include "Resource.h"

namespace Orvane {

// What a select tool does with each pick.
class ToolAction : public Resource {
  public:
    // Runs after a pick; the picked items are in GraphicLib's selection.
    virtual void pick() = 0;
};

}  // namespace Orvane
