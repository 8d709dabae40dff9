/*
 * Builds stratigraphic units from the zonation, or one unit for the whole grid, and installs them
 * as the activity model. Call check first: fill relies on the zones adding up to exactly the
 * grid's layers.
 */
#include "SGridLayeringFiller.h"

namespace Orvane {

std::string SGridLayeringFiller::check(const SGrid& grid) {
    if (grid.sgrid_activity_model() && grid.sgrid_activity_model()->number_of_layers() > 0)
        return grid.name() + " already has stratigraphic units";
    if (grid.zonation().empty()) return {};
    int layers = 0;
    for (const LayerInfo& zone : grid.zonation()) layers += zone.nb_k_cells();
    if (layers != grid.cells(2))
        return "the zonation of " + grid.name() + " covers " + std::to_string(layers) + " of its " +
               std::to_string(grid.cells(2)) + " layers";
    return {};
}

void SGridLayeringFiller::fill(SGrid& grid) {
    std::vector<LayerInfo> units;
    if (grid.zonation().empty())
        units.emplace_back(grid.name() + "_unit", grid.cells(2));
    else  // each zone as it was read, with its colour
        for (const LayerInfo& zone : grid.zonation())
            units.emplace_back(zone.rock_feature_name(), zone.nb_k_cells())
                .set_colour(zone.colour());
    const SGridGeometry& g = grid.geometry();
    // k runs on from unit to unit, so zones of 3 and 2 layers take layers 0-2 and 3-4.
    int k = 0;
    for (LayerInfo& unit : units) {
        double sum = 0;
        size_t n = 0;
        for (const int end = k + unit.nb_k_cells(); k < end; ++k)
            for (int j = 0; j < g.nj(); ++j)
                for (int i = 0; i < g.ni(); ++i)
                    if (grid.is_active(g.cell_index(i, j, k))) {
                        sum += g.cell_thickness(i, j, k);
                        ++n;
                    }
        // A unit without active cells gets 0 instead of a division by zero.
        unit.set_cell_thickness(n ? sum / double(n) : 0.0);
    }
    grid.set_activity_model(std::make_unique<SGridActivityModel>(std::move(units)));
    // Comes last, once the new model is in place.
    grid.changed();
}

}  // namespace Orvane
