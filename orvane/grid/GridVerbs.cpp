#include "GridVerbs.h"

#include "CommandLib.h"
#include "SGridMergeVerb.h"
#include "SGridSubdivideVerb.h"

namespace Orvane {

void register_grid_verbs() {
    CommandLib* lib = CommandLib::instance();
    lib->register_verb("sgrid_merge_multiple_sections", SGridMergeVerb::run);
    lib->register_verb("sgrid_subdivide_multiple_sections", SGridSubdivideVerb::run);
}

}  // namespace Orvane
