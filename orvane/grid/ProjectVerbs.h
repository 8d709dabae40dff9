#pragma once
#include "Command.h"

namespace Orvane {

// Projects (see ProjectFolder):
//   "orvane save_project file "PATH""
// writes every object the host holds to the project folder PATH, replacing an older project
// there in one step;
//   "orvane open_project file "PATH""
// replaces every object by those of the project, or changes nothing when it cannot be read.
class ProjectVerbs {
  public:
    static bool save_project(const Command& command);
    static bool open_project(const Command& command);
};

}  // namespace Orvane
