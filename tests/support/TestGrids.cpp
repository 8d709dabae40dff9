/*
 * Builds box grids for tests and fills them with properties and regions whose values are easy to
 * predict. Both makers hand the grid over to DarezerLib and return a borrowed pointer, which the
 * caller must not delete or use once the library has been cleared. The other functions work on
 * such a grid through its own cell indexing.
 */
#include "TestGrids.h"

#include <memory>

#include "DarezerLib.h"
#include "SGrid.h"

namespace Durvex::Test {

Orvane::SGrid* make_grid(const std::string& name, int ni, int nj, int nk,
                         const std::vector<Orvane::LayerInfo>& units) {
    auto grid = std::make_unique<Orvane::SGrid>(
        name, Orvane::SGridGeometry::box(ni, nj, nk, 10.0, 10.0, 1.0, 1000.0));
    if (!units.empty())
        grid->set_activity_model(std::make_unique<Orvane::SGridActivityModel>(units));
    return Orvane::DarezerLib::instance()->add(std::move(grid));
}

void add_linear_property(Orvane::SGrid* grid, const std::string& name,
                         const std::string& class_name, double a, double b, double c, double d) {
    Orvane::GridProperty* p = grid->add_property(name, class_name);
    const auto& g = grid->geometry();
    // With a=1, b=10, c=100 and d=0, cell (2, 1, 0) gets 12, so each digit of a small value tells
    // one index.
    for (int k = 0; k < g.nk(); ++k)
        for (int j = 0; j < g.nj(); ++j)
            for (int i = 0; i < g.ni(); ++i)
                p->values()[g.cell_index(i, j, k)] = float(a * i + b * j + c * k + d);
}

std::vector<float> values_along(const Orvane::SGrid* grid, const std::string& property, int axis) {
    std::vector<float> out;
    // A null grid is accepted and gives the same empty result as a missing property.
    const Orvane::GridProperty* p = grid ? grid->find_property(property) : nullptr;
    if (!p) return out;
    for (int c = 0; c < grid->cells(axis); ++c) {
        int idx[3] = {0, 0, 0};
        idx[axis] = c;
        out.push_back(p->values()[grid->cell_index(idx[0], idx[1], idx[2])]);
    }
    return out;
}

void add_layer_region(Orvane::SGrid* grid, const std::string& name, int k_from, int k_to) {
    Orvane::Region* r = grid->add_region(name);
    const auto& g = grid->geometry();
    // Both ends count: 1 to 2 fills two layers, and k_from above k_to leaves the region empty. The
    // bounds are not checked against the grid, so the caller keeps them within 0 to nk - 1.
    for (int k = k_from; k <= k_to; ++k)
        for (int j = 0; j < g.nj(); ++j)
            for (int i = 0; i < g.ni(); ++i) r->set(g.cell_index(i, j, k), true);
}

Orvane::SGrid* make_layered_grid(const std::string& name, int ni, int nj, double width,
                                 const std::vector<double>& depths) {
    // n depths bound n - 1 layers, so at least two are needed: {1000, 1010, 1030} makes layers of
    // 10 and 20.
    const int nk = int(depths.size()) - 1;
    Orvane::SGrid* grid = Orvane::DarezerLib::instance()->add(std::make_unique<Orvane::SGrid>(
        name, Orvane::SGridGeometry::box(ni, nj, nk, width, width, 1.0, depths.front())));
    Orvane::SGridGeometry& g = grid->geometry();
    // Replaces the box's uniform layers of 1. Corners 0 to 3 take the depth above the layer and 4
    // to 7 the one below: for k = 1 and c = 5, c / 4 is 1, giving depths[2]. Neighbouring layers
    // share a depth, so no gap opens between them.
    for (int k = 0; k < nk; ++k)
        for (int j = 0; j < nj; ++j)
            for (int i = 0; i < ni; ++i)
                for (int c = 0; c < 8; ++c)
                    g.zcorn()[g.zcorn_index(i, j, k, c)] = depths[size_t(k + c / 4)];
    return grid;
}

void set_layer_values(Orvane::SGrid* grid, const std::string& name, const std::string& class_name,
                      const std::vector<double>& values) {
    Orvane::GridProperty* p = grid->find_property(name);
    if (!p) p = grid->add_property(name, class_name);
    const auto& g = grid->geometry();
    // Dividing by the cells per layer gives k, as cells are numbered layer by layer: on a 3 x 2
    // grid cell 13 is in layer 13 / 6 = 2. `values` needs an entry for every layer.
    for (size_t c = 0; c < g.cell_count(); ++c)
        p->values()[c] = float(values[c / (size_t(g.ni()) * size_t(g.nj()))]);
}

}  // namespace Durvex::Test
