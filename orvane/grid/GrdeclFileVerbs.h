#pragma once
#include "Command.h"

namespace Orvane {

// Grid files:
//   "orvane import_grdecl name NEW file "PATH" [zonation "PATH"] [units 0|1]"
// reads a GRDECL deck into a new grid; the zonation gives its zones, and with units 1 (the
// default) its stratigraphic units at once.
//   "orvane on SGrid NAME export_grdecl file "PATH" [zonation "PATH"]"
// writes the grid as GRDECL text, and its stratigraphic units as a zonation file.
class GrdeclFileVerbs {
  public:
    static bool import_grdecl(const Command& command);
    static bool export_grdecl(const Command& command);
};

}  // namespace Orvane
