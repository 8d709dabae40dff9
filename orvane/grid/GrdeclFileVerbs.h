#pragma once
#include "Command.h"

namespace Orvane {

// Grid files:
//   "orvane import_grdecl name NEW file "PATH" [zonation "PATH"] [units 0|1]"
// reads a GRDECL deck into a new grid; the zonation gives its zones, and with units 1 (the
// default) its stratigraphic units at once.
//   "orvane import_egrid name NEW file "PATH" [init "PATH"] [zonation "PATH"] [units 0|1]"
// reads the simulator's binary grid file and its INIT arrays (by default the .INIT file beside
// it, when there is one) into a new grid.
//   "orvane on SGrid NAME export_grdecl file "PATH" [zonation "PATH"]
//    [keywords PROPERTY=KEYWORD+REGION=KEYWORD...] [geometry 0|1]"
// writes the grid as GRDECL text, and its stratigraphic units as a zonation file; with
// "keywords" only the named properties and regions, under those keywords (see
// GrdeclExportKeywords), else every property whose name is a cell keyword. With geometry 0 only
// the cell keywords are written, for a deck that includes its grid from another file.
//   "orvane on SGrid NAME export_egrid file "PATH" [init "PATH"] [keywords ...]
//    [precision single|double] [length_unit METRES|FEET|CM]"
// writes the grid as the simulator's binary grid file and the same keywords as its INIT file
// (by default beside it, with the extension .INIT); single precision, as the simulator reads
// it, unless told. The grid file names the grid's length unit: the grid's own, else the one
// given, else that of the simulation deck the grid was read from, else METRES with a warning.
class GrdeclFileVerbs {
  public:
    static bool import_grdecl(const Command& command);
    static bool import_egrid(const Command& command);
    static bool export_grdecl(const Command& command);
    static bool export_egrid(const Command& command);
};

}  // namespace Orvane
