#pragma once
#include <memory>
#include <string>
#include <vector>

#include "CellLineage.h"
#include "GObj.h"
#include "GridMapInfo.h"
#include "GridProperty.h"
#include "Region.h"
#include "SGridActivityData.h"
#include "SGridActivityModel.h"
#include "SGridGeometry.h"

namespace Orvane {

// Node counts of a grid along I, J, K (cells = nodes - 1).
struct SGridCube {
    int nodes[3] = {0, 0, 0};
    int nu() const { return nodes[0]; }
    int nv() const { return nodes[1]; }
    int nw() const { return nodes[2]; }
    int operator[](int axis) const { return nodes[axis]; }
};

// A stratigraphic grid: cells indexed I, J, K (K-layers follow the stratigraphy, top first),
// with corner-point geometry, cell properties, regions, an optional stratigraphic model and the
// activity records of how it was made.
class SGrid : public GObj {
  public:
    static std::string type_name_static() { return "SGrid"; }

    SGrid(std::string name, SGridGeometry geometry);
    ~SGrid() override;

    std::string type_name() const override { return type_name_static(); }

    const SGridCube* cube() const { return &cube_; }
    int cells(int axis) const { return cube_.nodes[axis] - 1; }
    size_t cell_count() const { return geometry_.cell_count(); }
    size_t cell_index(int i, int j, int k) const { return geometry_.cell_index(i, j, k); }
    // Properties are stored per cell: the picking limit along each axis is the cell count.
    int property_dimension(int axis) const { return cells(axis); }

    const SGridGeometry& geometry() const { return geometry_; }
    SGridGeometry& geometry() { return geometry_; }

    // Active cells; an empty list means every cell is active.
    const std::vector<unsigned char>& actnum() const { return actnum_; }
    void set_actnum(std::vector<unsigned char> actnum) { actnum_ = std::move(actnum); }
    bool is_active(size_t cell) const { return actnum_.empty() || actnum_[cell] != 0; }

    // Properties, in the order they were added.
    int property_count() const { return int(properties_.size()); }
    GridProperty* property(int index) const;
    GridProperty* find_property(const std::string& name) const;
    int property_index(const std::string& name) const;
    // Null, with an error, when the name is in use or not one token.
    GridProperty* add_property(const std::string& name, const std::string& class_name);
    bool remove_property(const std::string& name);

    int region_count() const { return int(regions_.size()); }
    Region* region(int index) const;
    Region* find_region(const std::string& name) const;
    Region* add_region(const std::string& name);
    bool remove_region(const std::string& name);

    // Sub-object names of a kind: "properties", "properties1d" (every scalar cell property),
    // "regions", "regions_plus" ("everywhere" first, then the regions).
    std::vector<std::string> names(const std::string& kind) const;

    // The stratigraphic model, or null when the grid carries none.
    SGridActivityModel* sgrid_activity_model() const { return activity_model_.get(); }
    void set_activity_model(std::unique_ptr<SGridActivityModel> model);

    // Zones read from a zonation file (name and layer count), used to build the stratigraphic
    // model on request.
    const std::vector<LayerInfo>& zonation() const { return zonation_; }
    void set_zonation(std::vector<LayerInfo> zones) { zonation_ = std::move(zones); }

    // Map units and axes from the file the grid came from; grids made from it take them over.
    const GridMapInfo& map_info() const { return map_info_; }
    void set_map_info(GridMapInfo info) { map_info_ = std::move(info); }

    // The simulation deck (a DATA file) the grid was read from, or empty; grids made from it
    // know it through their lineage.
    const std::string& source_deck() const { return source_deck_; }
    void set_source_deck(std::string path) { source_deck_ = std::move(path); }
    // The simulation deck last written for the grid (export_deck), or empty.
    const std::string& exported_deck() const { return exported_deck_; }
    void set_exported_deck(std::string path) { exported_deck_ = std::move(path); }

    // Never reused while the program runs: tells a grid from a later one of the same name.
    std::uint64_t serial() const { return serial_; }
    // A serial no grid has, for an ancestor read back from a file that is no grid any more.
    static std::uint64_t new_serial();
    // The grids this one was made from by merging or subdividing, and how its cells cover theirs.
    const CellLineage& cell_lineage() const { return lineage_; }
    void set_cell_lineage(CellLineage lineage) { lineage_ = std::move(lineage); }

    SGridActivityData* add_activity(std::unique_ptr<SGridActivityData> activity);
    SGridActivityData* find_activity(const std::string& name) const;
    std::vector<SGridActivityData*> activities() const;

    // Tells observers and the application that the grid changed.
    void changed();

  private:
    SGridCube cube_;
    std::uint64_t serial_;
    CellLineage lineage_;
    SGridGeometry geometry_;
    std::vector<unsigned char> actnum_;
    std::vector<std::unique_ptr<GridProperty>> properties_;
    std::vector<std::unique_ptr<Region>> regions_;
    std::unique_ptr<SGridActivityModel> activity_model_;
    std::vector<LayerInfo> zonation_;
    GridMapInfo map_info_;
    std::string source_deck_;
    std::string exported_deck_;
    std::vector<std::unique_ptr<SGridActivityData>> activities_;
};

}  // namespace Orvane
