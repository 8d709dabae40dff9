/*
 * Recomputes the volumes only when the geometry's revision or cell count differs from what is
 * held. The returned reference is to the member vector, so a later call with another geometry
 * overwrites what an earlier caller sees.
 */
#include "CellVolumeCache.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "SGridGeometry.h"

namespace Durvex {

namespace {

using Range = tbb::blocked_range<size_t>;

}  // namespace

const std::vector<double>& CellVolumeCache::volumes(const Orvane::SGridGeometry& g) {
    if (revision_ == g.revision() && volumes_.size() == g.cell_count()) return volumes_;
    volumes_.resize(g.cell_count());
    // A row is one line of cells along I: with nj = 10, row 23 is j = 3, k = 2. Rows write
    // separate elements, so no lock is needed.
    tbb::parallel_for(Range(0, size_t(g.nj()) * size_t(g.nk())), [&](const Range& range) {
        for (size_t row = range.begin(); row < range.end(); ++row) {
            const int j = int(row % size_t(g.nj())), k = int(row / size_t(g.nj()));
            for (int i = 0; i < g.ni(); ++i)
                volumes_[g.cell_index(i, j, k)] = g.cell_volume(i, j, k);
        }
    });
    revision_ = g.revision();
    return volumes_;
}

}  // namespace Durvex
