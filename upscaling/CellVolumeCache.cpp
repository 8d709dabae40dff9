#include "CellVolumeCache.h"

#include "ParallelFor.h"
#include "SGridGeometry.h"

namespace Durvex {

const std::vector<double>& CellVolumeCache::volumes(const Orvane::SGridGeometry& g) {
    if (revision_ == g.revision() && volumes_.size() == g.cell_count()) return volumes_;
    volumes_.resize(g.cell_count());
    ParallelFor::ranges(size_t(g.nj()) * size_t(g.nk()), [&](size_t from, size_t to) {
        for (size_t row = from; row < to; ++row) {
            const int j = int(row % size_t(g.nj())), k = int(row / size_t(g.nj()));
            for (int i = 0; i < g.ni(); ++i)
                volumes_[g.cell_index(i, j, k)] = g.cell_volume(i, j, k);
        }
    });
    revision_ = g.revision();
    return volumes_;
}

}  // namespace Durvex
