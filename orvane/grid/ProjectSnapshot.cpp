/*
 * Turns the registry's grids into self-contained entries and builds grids from them again. For
 * each grid, take_grid puts names, styles and records into a JSON description, the geometry into a
 * deck and the cells of properties and regions into one block of raw bytes; rebuild_grid reads
 * them back in the same order. The helpers come in pairs, one writing JSON and one reading it, and
 * the two must agree on their keys. Grids name their ancestors by small ids from SerialIds, which
 * restore() turns into serials of the present run. Malformed JSON throws, and restore() catches it
 * before the registry is touched.
 */
#include "ProjectSnapshot.h"

#include <bit>
#include <cstring>
#include <map>
#include <set>

#include "ActivityRecordCodecs.h"
#include "DarezerLib.h"
#include "SGrid.h"
#include "SGridDeckConverter.h"
#include "Strings.h"

namespace Orvane {

namespace {

using nlohmann::json;

// take_grid() appends the floats' memory as it is and rebuild_grid() copies it back without
// swapping bytes, so a big-endian build would write a different format.
static_assert(std::endian::native == std::endian::little,
              "the values block is written as the machine holds it: little-endian");

json style_json(const Style& style) {
    json colours = json::array();
    for (const ColorRGB& c : style.colormap().colors())
        colours.push_back({double(c.r), double(c.g), double(c.b)});
    return {{"attributes", style.attributes()},
            {"colormap", {{"name", style.colormap().name()}, {"colours", colours}}}};
}

// Sets the saved attributes one by one on top of what the style already has; an attribute missing
// from the JSON keeps its present value. The colormap is replaced whole.
void restore_style(const json& in, Style& style) {
    for (const auto& [key, value] : in.at("attributes").items())
        style.set_attribute(key, value.get<std::string>());
    std::vector<ColorRGB> colours;
    for (const json& c : in.at("colormap").at("colours"))
        colours.push_back({float(c.at(0).get<double>()), float(c.at(1).get<double>()),
                           float(c.at(2).get<double>())});
    style.set_colormap(
        Colormap(in.at("colormap").at("name").get<std::string>(), std::move(colours)));
}

json units_json(const std::vector<LayerInfo>& layers) {
    json list = json::array();
    for (const LayerInfo& l : layers)
        list.push_back({{"feature", l.rock_feature_name()},
                        {"layers", l.nb_k_cells()},
                        {"layering", int(l.layering_style())},
                        {"thickness", l.cell_thickness()},
                        {"colour", l.colour()}});
    return list;
}

std::vector<LayerInfo> units_from(const json& list) {
    std::vector<LayerInfo> layers;
    for (const json& u : list) {
        const int style = u.at("layering").get<int>();
        // The number is checked before the cast, since a cast would accept any int as a style. The
        // exception derives from json::exception, so restore() reports it like any other malformed
        // description.
        if (style < LayerInfo::ParallelToTop || style > LayerInfo::ParallelToBase)
            throw json::other_error::create(501, "unknown layering style", &u);
        layers.emplace_back(u.at("feature").get<std::string>(), u.at("layers").get<int>(),
                            LayerInfo::LayeringStyle(style), u.at("thickness").get<double>());
        layers.back().set_colour(u.at("colour").get<std::string>());
    }
    return layers;
}

json map_json(const GridMapInfo& map) {
    return {{"units", map.map_units},
            {"axes", map.map_axes},
            {"grid_unit", map.grid_unit},
            {"orientation", map.orientation}};
}

GridMapInfo map_from(const json& in) {
    GridMapInfo map;
    map.map_units = in.at("units").get<std::string>();
    map.map_axes = in.at("axes").get<std::vector<double>>();
    map.grid_unit = in.at("grid_unit").get<std::vector<std::string>>();
    map.orientation = in.at("orientation").get<std::vector<std::string>>();
    return map;
}

json planes_json(const GridPlanes& planes) {
    json axes = json::array();
    for (const SharedPlanes& axis : planes) axes.push_back(axis);
    return axes;
}

GridPlanes planes_from(const json& in) {
    GridPlanes planes;
    // at() throws when fewer than three axes were saved, which restore() reports as a malformed
    // description.
    for (size_t a = 0; a < 3; ++a) planes[a] = in.at(a).get<SharedPlanes>();
    return planes;
}

// Ids of the snapshot for serials of this run, so that a lineage can be told apart from the
// serials the grids will have when the snapshot is restored.
class SerialIds {
  public:
    // Ids count from 1 in the order in which serials are first asked for. emplace() changes
    // nothing for a known serial, so serials 70, 90, 70 give ids 1, 2, 1.
    int id(std::uint64_t serial) {
        return ids_.emplace(serial, int(ids_.size()) + 1).first->second;
    }

  private:
    std::map<std::uint64_t, int> ids_;
};

// Fills `out` from the grid without changing the grid. `ids` must be the same object for all grids
// of a snapshot: only then does an ancestor in one grid's lineage carry the id under which that
// ancestor was itself saved. On false, `out` may be partly filled and is to be dropped.
bool take_grid(const SGrid& grid, SerialIds& ids, ProjectSnapshot::Grid& out, std::string& error) {
    json properties = json::array();
    for (int p = 0; p < grid.property_count(); ++p) {
        const GridProperty& property = *grid.property(p);
        properties.push_back({{"name", property.name()},
                              {"class", property.class_name()},
                              {"no_data", double(property.no_data_value())},
                              {"mapper", property.upscaling_mapper()},
                              {"style", style_json(*property.style())}});
    }
    json regions = json::array();
    for (int r = 0; r < grid.region_count(); ++r) regions.push_back(grid.region(r)->name());
    json activities = json::array();
    for (const SGridActivityData* record : grid.activities()) {
        json saved;
        if (!ActivityRecordCodecs::instance()->save(*record, saved, error)) {
            error = grid.name() + ": " + error;
            return false;
        }
        activities.push_back(std::move(saved));
    }
    json lineage = json::array();
    for (const CellLineage::Ancestor& a : grid.cell_lineage().ancestors())
        lineage.push_back(
            {{"id", ids.id(a.serial)},
             {"name", a.name},
             {"deck", a.deck},
             {"planes", planes_json(a.planes)}});
    // A grid without a model is saved with null units, which rebuild_grid() tells apart from a
    // list and then sets no model.
    const SGridActivityModel* model = grid.sgrid_activity_model();
    out.description = {{"name", grid.name()},
                       {"id", ids.id(grid.serial())},
                       {"all_active", grid.actnum().empty()},
                       {"style", style_json(*grid.style())},
                       {"map", map_json(grid.map_info())},
                       {"deck", grid.source_deck()},
                       {"properties", std::move(properties)},
                       {"regions", std::move(regions)},
                       {"units", model ? units_json(model->layers()) : json(nullptr)},
                       {"zonation", units_json(grid.zonation())},
                       {"activities", std::move(activities)},
                       {"lineage", std::move(lineage)}};
    out.geometry = SGridDeckConverter::geometry_deck(grid);
    const size_t cells = grid.cell_count();
    out.values.clear();
    // Four bytes per cell for a property and one for a region: 1000 cells with two properties and
    // one region take 9000 bytes, the region starting at byte 8000. rebuild_grid() relies on the
    // same sum.
    out.values.reserve(cells * (4 * size_t(grid.property_count()) + size_t(grid.region_count())));
    for (int p = 0; p < grid.property_count(); ++p)
        out.values.append(reinterpret_cast<const char*>(grid.property(p)->values().data()),
                          cells * sizeof(float));
    for (int r = 0; r < grid.region_count(); ++r)
        out.values.append(reinterpret_cast<const char*>(grid.region(r)->cells().data()), cells);
    return true;
}

// The grid of a snapshot entry, its lineage still by ids (set by restore()).
std::unique_ptr<SGrid> rebuild_grid(const ProjectSnapshot::Grid& in, std::string& error) {
    // Each at() and get() below throws when a key is missing or of the wrong type; the unfinished
    // grid is then freed by its unique_ptr.
    const json& d = in.description;
    const std::string name = d.at("name").get<std::string>();
    // Checked first because to_sgrid() takes the arrays as they are, without looking at their
    // sizes.
    const std::string problem = SGridDeckConverter::check(in.geometry);
    if (!problem.empty()) {
        error = name + ": the geometry holds " + problem;
        return nullptr;
    }
    // The geometry is const here, so this picks the overload that copies the deck, and the
    // snapshot can be restored again later.
    std::unique_ptr<SGrid> grid = SGridDeckConverter::to_sgrid(name, in.geometry);
    // An empty ACTNUM stands for all cells active. Clearing it brings that form back even when the
    // geometry carries a written-out array.
    if (d.at("all_active").get<bool>()) grid->set_actnum({});
    grid->set_map_info(map_from(d.at("map")));
    // Unlike the other keys, this one may be absent and then counts as empty.
    grid->set_source_deck(d.value("deck", std::string()));
    restore_style(d.at("style"), *grid->style());
    const size_t cells = grid->cell_count();
    const json& properties = d.at("properties");
    const json& regions = d.at("regions");
    // This must hold before the copies below, which advance `next` through the block without
    // further checks. It also catches a description that lists more or fewer properties or regions
    // than the block was written for.
    if (in.values.size() != cells * (4 * properties.size() + regions.size())) {
        error = name + ": the values hold " + std::to_string(in.values.size()) +
                " bytes where its properties and regions need " +
                std::to_string(cells * (4 * properties.size() + regions.size()));
        return nullptr;
    }
    const char* next = in.values.data();
    for (const json& p : properties) {
        GridProperty* property =
            grid->add_property(p.at("name").get<std::string>(), p.at("class").get<std::string>());
        if (!property) {
            error = name + ": the property " + p.at("name").get<std::string>() + " is refused";
            return nullptr;
        }
        property->set_no_data_value(float(p.at("no_data").get<double>()));
        property->set_upscaling_mapper(p.at("mapper").get<std::string>());
        restore_style(p.at("style"), *property->style());
        std::memcpy(property->values().data(), next, cells * sizeof(float));
        next += cells * sizeof(float);
    }
    for (const json& r : regions) {
        Region* region = grid->add_region(r.get<std::string>());
        if (!region) {
            error = name + ": the region " + r.get<std::string>() + " is refused";
            return nullptr;
        }
        std::memcpy(region->cells().data(), next, cells);
        next += cells;
    }
    if (!d.at("units").is_null()) {
        auto model = std::make_unique<SGridActivityModel>(units_from(d.at("units")));
        // The units list layers from the top, so their sum must equal the K cells: units of 3 and
        // 4 layers fit a grid of 7 layers and no other.
        if (model->total_k_cells() != grid->cells(2)) {
            error = name + ": its stratigraphic units do not cover its " +
                    std::to_string(grid->cells(2)) + " layers";
            return nullptr;
        }
        grid->set_activity_model(std::move(model));
    }
    grid->set_zonation(units_from(d.at("zonation")));
    for (const json& a : d.at("activities")) {
        std::unique_ptr<SGridActivityData> record =
            ActivityRecordCodecs::instance()->load(a, error);
        if (!record) {
            error = name + ": " + error;
            return nullptr;
        }
        grid->add_activity(std::move(record));
    }
    return grid;
}

}  // namespace

// Serialises the whole description just to measure its text, so a call costs time in proportion to
// it. The result is a measure of the content, not of the exact memory used.
size_t ProjectSnapshot::Grid::bytes() const {
    return description.dump().size() + values.size() +
           sizeof(double) * (geometry.coord.size() + geometry.zcorn.size()) +
           sizeof(int) * geometry.actnum.size();
}

// The description includes the snapshot ids, so two grids with the same data but different ids are
// not equal. Sizes are compared before the memcmp calls, which read both arrays over the length of
// the first.
bool ProjectSnapshot::Grid::operator==(const Grid& other) const {
    const GrdeclDeck &a = geometry, &b = other.geometry;
    return values == other.values && description == other.description && a.ni == b.ni &&
           a.nj == b.nj && a.nk == b.nk && a.actnum == b.actnum && a.map == b.map &&
           // Bit for bit: a NaN corner is the same corner in both.
           a.coord.size() == b.coord.size() && a.zcorn.size() == b.zcorn.size() &&
           std::memcmp(a.coord.data(), b.coord.data(), a.coord.size() * sizeof(double)) == 0 &&
           std::memcmp(a.zcorn.data(), b.zcorn.data(), a.zcorn.size() * sizeof(double)) == 0;
}

// Gathers into a local list and assigns it to grids_ only at the end, so a failure leaves the
// snapshot's earlier contents in place. The single SerialIds spans all objects, which ties the
// lineages of different grids together.
bool ProjectSnapshot::take(std::string& error) {
    std::vector<std::shared_ptr<const Grid>> grids;
    SerialIds ids;
    for (GObj* object : DarezerLib::instance()->objects()) {
        const auto* grid = dynamic_cast<const SGrid*>(object);
        if (!grid) {
            error = "the object " + object->name() + " is of a type (" + object->type_name() +
                    ") that cannot be kept";
            return false;
        }
        Grid taken;
        if (!take_grid(*grid, ids, taken, error)) return false;
        grids.push_back(std::make_shared<const Grid>(std::move(taken)));
    }
    grids_ = std::move(grids);
    return true;
}

// Works in three steps: rebuild every grid, then resolve the lineages, then exchange the
// registry's contents. Whatever can be refused is refused in the first two, while the new grids
// belong only to `made`. The snapshot itself is not changed.
bool ProjectSnapshot::restore(std::string& error) const {
    std::vector<std::unique_ptr<SGrid>> made;
    std::map<int, std::uint64_t> serials;  // snapshot id -> serial in this run
    std::set<std::string> names;
    try {
        for (const auto& entry : grids_) {
            std::unique_ptr<SGrid> grid = rebuild_grid(*entry, error);
            if (!grid) return false;
            // Names are checked here because the registry refuses a name already taken, and by
            // then the old objects would be gone.
            if (!is_one_token(grid->name()) || !names.insert(grid->name()).second) {
                error = "the grid name \"" + grid->name() + "\" is not one token or used twice";
                return false;
            }
            // All grids enter the map before a lineage is read, as an ancestor may stand later in
            // the list than the grid made from it.
            serials[entry->description.at("id").get<int>()] = grid->serial();
            made.push_back(std::move(grid));
        }
        // Ancestors that are no grid of the snapshot (destroyed before it was taken) still tie
        // the grids made from them: each gets a serial of its own.
        for (size_t g = 0; g < made.size(); ++g) {
            std::vector<CellLineage::Ancestor> ancestors;
            for (const json& a : grids_[g]->description.at("lineage")) {
                // The entry is fresh only for an id that is neither a grid's nor met in an earlier
                // lineage. If grids 2 and 3 both descend from a destroyed grid 1, the first makes
                // a serial for 1 and the second finds it, so they stay related.
                auto [it, fresh] = serials.emplace(a.at("id").get<int>(), 0);
                if (fresh) it->second = SGrid::new_serial();
                ancestors.push_back({it->second, a.at("name").get<std::string>(),
                                     a.value("deck", std::string()), planes_from(a.at("planes"))});
            }
            made[g]->set_cell_lineage(CellLineage(std::move(ancestors)));
        }
    } catch (const json::exception& e) {
        error = std::string("the project's description is malformed: ") + e.what();
        return false;
    }
    DarezerLib* lib = DarezerLib::instance();
    // Clearing comes first so that the restored grids can take the names of the old ones.
    lib->clear();
    for (auto& grid : made) lib->add(std::move(grid));
    return true;
}

void ProjectSnapshot::share_with(const ProjectSnapshot& older) {
    // A grid that is already shared is not compared with itself: the pointer test comes before the
    // costly comparison of contents. Replacing the pointer drops this snapshot's hold on its own
    // copy.
    for (auto& grid : grids_)
        for (const auto& old : older.grids_)
            if (old != grid && *old == *grid) {
                grid = old;
                break;
            }
}

size_t ProjectSnapshot::bytes() const {
    size_t total = 0;
    for (const auto& grid : grids_) total += grid->bytes();
    return total;
}

}  // namespace Orvane
