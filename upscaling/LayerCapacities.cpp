/*
 * Sums permeability and porosity over the selected cells of each K-layer and turns them into the
 * two capacities of a Lorenz plot. gather clears the previous result, checks the grid, properties
 * and region, then makes one pass over the cells. Cells with impossible values are counted in
 * rejected_ rather than summed.
 */
#include "LayerCapacities.h"

#include <cmath>

#include "Logger.h"
#include "SGrid.h"

namespace Durvex {

bool LayerCapacities::gather(const Orvane::SGrid* grid, int permeability, int porosity,
                             const std::string& region, bool volume_weighted) {
    layers_.clear();
    rejected_ = 0;
    if (!grid) {
        Orvane::Logger::error("Lorenz plot: no grid\n");
        return false;
    }
    const Orvane::GridProperty* perm = grid->property(permeability);
    const Orvane::GridProperty* poro = grid->property(porosity);
    if (!perm || !poro) {
        Orvane::Logger::error("Lorenz plot: %1 has no property number %2\n", grid->name(),
                              !perm ? permeability : porosity);
        return false;
    }
    const Orvane::Region* mask = nullptr;
    if (!region.empty() && region != "everywhere") {
        mask = grid->find_region(region);
        if (!mask) {
            Orvane::Logger::error("Lorenz plot: %1 has no region %2\n", grid->name(), region);
            return false;
        }
    }
    const Orvane::SGridGeometry& g = grid->geometry();
    const std::vector<double>* volumes = volume_weighted ? &volumes_.volumes(g) : nullptr;
    // One entry per layer is made up front, so the index stays the K-layer even where a layer has
    // no usable cell.
    layers_.assign(std::size_t(g.nk()), {});
    for (int k = 0; k < g.nk(); ++k) {
        double sumK = 0.0, sumPhi = 0.0, sumH = 0.0;
        std::size_t count = 0;
        for (int j = 0; j < g.nj(); ++j)
            for (int i = 0; i < g.ni(); ++i) {
                const std::size_t c = g.cell_index(i, j, k);
                if (!grid->is_active(c) || (mask && !mask->contains(c))) continue;
                // Both values are required, so that the two capacities of a layer rest on the same
                // cells.
                if (!perm->has_value(c) || !poro->has_value(c)) continue;
                const double kv = perm->values()[c], phi = poro->values()[c];
                const double w = volumes ? (*volumes)[c] : g.cell_thickness(i, j, k);
                // One NaN or infinite value would spoil the whole layer's sum. The weight is
                // tested too, whether it is a volume or a thickness.
                if (!(std::isfinite(kv) && kv >= 0.0 && std::isfinite(phi) && phi >= 0.0 &&
                      std::isfinite(w) && w >= 0.0)) {
                    ++rejected_;
                    continue;
                }
                if (volumes) {
                    sumK += kv * w;
                    sumPhi += phi * w;
                } else {
                    sumK += kv;
                    sumPhi += phi;
                    sumH += w;
                }
                ++count;
            }
        // Skipping here also avoids dividing by a zero count below.
        if (count == 0) continue;
        LorenzCurve::Layer& layer = layers_[std::size_t(k)];
        if (volumes) {
            layer = {sumK, sumPhi};
        } else {
            // Mean value times mean thickness: permeabilities 100 and 300 with thicknesses 2 and 4
            // give 200 x 3 = 600, not the 1400 of a cell-by-cell sum.
            const double n = double(count), h = sumH / n;
            layer = {sumK / n * h, sumPhi / n * h};
        }
    }
    return true;
}

}  // namespace Durvex
