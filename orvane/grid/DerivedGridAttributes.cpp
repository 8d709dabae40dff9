/*
 * Gives a grid derived from another one the things it inherits besides its cell arrays.
 * Properties, units and lineage are translated through an index map between the two grids, while
 * fault-block regions are set from blocks found on the target itself. No state is kept between
 * calls, and the target's geometry must be in place before units are measured or regions added.
 */
#include "DerivedGridAttributes.h"

#include "AxisCellMap.h"

namespace Orvane {

void DerivedGridAttributes::copy_properties(const SGrid& source, SGrid& target,
                                            const std::vector<std::string>& names,
                                            const AxisGather& gather, bool with_style) {
    for (const std::string& name : names) {
        // Both pointers are used at once, so each name must be a property of the source and the
        // target must accept it.
        const GridProperty* from = source.find_property(name);
        GridProperty* to = target.add_property(name, from->class_name());
        to->set_no_data_value(from->no_data_value());
        gather.apply(from->values(), to->values());
        if (with_style) copy_style(*from->style(), *to->style());
    }
}

void DerivedGridAttributes::copy_style(const Style& source, Style& target) {
    for (const auto& [key, value] : source.attributes())
        if (key != "*sections") target.set_attribute(key, value);
    target.set_colormap(source.colormap());
}

namespace {

// Lists the unit of every source layer, then counts the target layers drawn from each unit. Units
// of 2 and 3 layers give the list 0 0 1 1 1, and target layers from 0, 2 and 4 then give counts 1
// and 2. Source layers below the last unit are not counted.
std::vector<LayerInfo> remap_units(const std::vector<LayerInfo>& units,
                                   const std::vector<int>& source_k_of) {
    std::vector<int> unit_of_source_k;
    for (size_t u = 0; u < units.size(); ++u)
        unit_of_source_k.insert(unit_of_source_k.end(), size_t(units[u].nb_k_cells()), int(u));
    std::vector<int> counts(units.size(), 0);
    for (int k : source_k_of)
        if (size_t(k) < unit_of_source_k.size()) ++counts[size_t(unit_of_source_k[size_t(k)])];
    std::vector<LayerInfo> result = units;
    for (size_t u = 0; u < units.size(); ++u) {
        result[u].set_nb_k_cells(counts[u]);
        // Keeps thickness times layers constant: 4 layers of 1.5 merged into 2 become 3.0 each. A
        // unit left without layers keeps its old value, as there is nothing to divide by.
        if (counts[u] > 0)
            result[u].set_cell_thickness(units[u].cell_thickness() * units[u].nb_k_cells() /
                                         counts[u]);
    }
    return result;
}

}  // namespace

void DerivedGridAttributes::carry_units(const SGrid& source, SGrid& target,
                                        const std::vector<int>& source_k_of, bool measure) {
    if (!source.zonation().empty())
        target.set_zonation(remap_units(source.zonation(), source_k_of));
    const SGridActivityModel* model = source.sgrid_activity_model();
    if (!model) return;
    std::vector<LayerInfo> units = remap_units(model->layers(), source_k_of);
    if (measure) {
        const SGridGeometry& g = target.geometry();
        // k runs on from unit to unit, so the units must be in layer order and together have no
        // more layers than the target.
        int k = 0;
        for (LayerInfo& unit : units) {
            double sum = 0;
            size_t n = 0;
            for (int end = k + unit.nb_k_cells(); k < end; ++k)
                for (int j = 0; j < g.nj(); ++j)
                    for (int i = 0; i < g.ni(); ++i) {
                        if (!target.is_active(g.cell_index(i, j, k))) continue;
                        sum += g.cell_thickness(i, j, k);
                        ++n;
                    }
            // Inactive cells are left out of the mean, and a unit with no active cell keeps the
            // thickness from remap_units.
            if (n > 0) unit.set_cell_thickness(sum / double(n));
        }
    }
    target.set_activity_model(std::make_unique<SGridActivityModel>(std::move(units)));
}

std::vector<std::string> DerivedGridAttributes::fault_block_names(const FaultBlockFinder& blocks) {
    std::vector<std::string> names;
    for (int b = 0; b < blocks.block_count(); ++b)
        names.push_back("fault_block_" + std::to_string(b + 1));
    return names;
}

void DerivedGridAttributes::add_fault_block_regions(SGrid& target, const FaultBlockFinder& blocks) {
    const SGridGeometry& g = target.geometry();
    // Null entries stay in the list, so that a position in it is still the block number.
    std::vector<Region*> regions;
    for (const std::string& name : fault_block_names(blocks))
        regions.push_back(target.add_region(name));
    // A name already taken by a copied property was reported by add_region; that block is left out.
    size_t cell = 0;
    for (int k = 0; k < g.nk(); ++k)
        for (int j = 0; j < g.nj(); ++j)
            for (int i = 0; i < g.ni(); ++i, ++cell)
                if (Region* r = regions[size_t(blocks.block(i, j))]) r->set(cell, true);
}

void DerivedGridAttributes::carry_lineage(const SGrid& source, SGrid& target,
                                          const AxisCellMap& map, bool source_is_fine) {
    // The planes are pairs of source and target index, and only the map's axis differs from the
    // identity. With bounds 0 3 5, merging gives (0,0) (3,1) (5,2) and subdividing gives (0,0)
    // (1,3) (2,5). The loop includes coarse_count because planes outnumber cells by one.
    GridPlanes step;
    for (int a = 0; a < 3; ++a) step[size_t(a)] = CellLineage::identity(source.cells(a));
    SharedPlanes& along = step[size_t(map.axis())];
    along.clear();
    for (int c = 0; c <= map.coarse_count(); ++c)
        along.push_back(source_is_fine ? std::make_pair(map.bounds()[size_t(c)], c)
                                       : std::make_pair(c, map.bounds()[size_t(c)]));
    target.set_cell_lineage(CellLineage::made_from(source, step));
}

}  // namespace Orvane
