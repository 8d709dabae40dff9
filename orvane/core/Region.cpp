/*
 * Counts a region's member cells by scanning its flags on each call.
 */
#include "Region.h"

#include <algorithm>

namespace Orvane {

size_t Region::size() const {
    return size_t(std::count(cells_.begin(), cells_.end(), 1));
}

}  // namespace Orvane
