#pragma once
#include <string>

#include "Strings.h"

namespace Durvex {

// The families of cell mappers, which say which fine cells feed each coarse cell.
// Geometric: by position (fine cell centres inside the coarse cell). Meta-model: through the
// stratigraphic model or the recorded upgridding ("parametric", "stratigraphic",
// "k-constrained geometric"); they need both grids to carry meta-model information.
class GeoSGridCellMapper {
  public:
    static std::string type() { return "GeoSGridCellMapper"; }
};

class MetaSGridCellMapper {
  public:
    static std::string type() { return "MetaSGridCellMapper"; }
};

class GridObjCellMapper {
  public:
    // Fills `names` with the mapper paths ("family/mapper") of one family, or of every family
    // when `type` is empty.
    static void mapper_list_names(Orvane::COSNameList& names, const Orvane::CString& type);
};

}  // namespace Durvex
