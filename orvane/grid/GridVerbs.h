#pragma once

namespace Orvane {

// Registers the grid operations with the host command language: "sgrid_merge_multiple_sections",
// "sgrid_subdivide_multiple_sections", "sgrid_fill_layering_info" (on an SGrid), "import_grdecl"
// and "export_grdecl" (on an SGrid), "save_project" and "open_project". "orvane SGrid NAME VERB" is
// read as "orvane on SGrid NAME VERB".
void register_grid_verbs();

}  // namespace Orvane
