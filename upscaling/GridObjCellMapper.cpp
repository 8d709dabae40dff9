/*
 * Builds the list of selectable mapper paths, such as "MetaSGridCellMapper/parametric", from a
 * fixed table of families.
 */
#include "GridObjCellMapper.h"

namespace Durvex {

void GridObjCellMapper::mapper_list_names(Orvane::COSNameList& names, const Orvane::CString& type) {
    names.clear();
    const std::pair<std::string, std::vector<std::string>> families[] = {
        {GeoSGridCellMapper::type(), {"geometric"}},
        {MetaSGridCellMapper::type(), {"parametric", "stratigraphic", "k-constrained geometric"}},
    };
    // An empty type lets both families through, while an unknown one matches neither and leaves
    // the list empty.
    for (const auto& [family, mappers] : families)
        if (type.empty() || type == family)
            for (const std::string& m : mappers) names.push_back(family + "/" + m);
}

}  // namespace Durvex
