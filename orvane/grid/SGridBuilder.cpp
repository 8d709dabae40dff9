/*
 * Collects dimensions, faults and units through chained setters and turns them into a grid in
 * build(). Building changes nothing in the builder, so it can make several grids under different
 * names.
 */
#include "SGridBuilder.h"

#include <algorithm>

#include "DarezerLib.h"

namespace Orvane {

SGridBuilder& SGridBuilder::cell_size(double dx, double dy, double dz) {
    size_[0] = dx, size_[1] = dy, size_[2] = dz;
    return *this;
}

SGridBuilder& SGridBuilder::origin(double x, double y, double top) {
    origin_[0] = x, origin_[1] = y, origin_[2] = top;
    return *this;
}

SGridBuilder& SGridBuilder::fault(int axis, int line, double throw_depth) {
    faults_.push_back({axis, line, throw_depth});
    return *this;
}

SGridBuilder& SGridBuilder::unit(const std::string& name, int layers,
                                 LayerInfo::LayeringStyle style) {
    // Takes the cell height as set so far, so cell_size() belongs before unit(): with a height of
    // 5 set later, the unit would keep the default 10.
    units_.emplace_back(name, layers, style, size_[2]);
    return *this;
}

std::unique_ptr<SGrid> SGridBuilder::build(const std::string& name) const {
    SGridGeometry g = SGridGeometry::box(dims_[0], dims_[1], dims_[2], size_[0], size_[1], size_[2],
                                         origin_[2], origin_[0], origin_[1]);
    // Starts at 0, so faults that only move cells up do not shorten the pillars.
    double deepest = 0;
    for (int k = 0; k < dims_[2]; ++k)
        for (int j = 0; j < dims_[1]; ++j)
            for (int i = 0; i < dims_[0]; ++i) {
                double shift = 0;
                const int index[2] = {i, j};
                for (const Fault& f : faults_)
                    if (index[f.axis] >= f.line) shift += f.throw_depth;
                deepest = std::max(deepest, shift);
                for (int c = 0; c < 8; ++c) g.zcorn()[g.zcorn_index(i, j, k, c)] += shift;
            }
    // Pillars reach the deepest shifted corner.
    for (size_t p = 5; p < g.coord().size(); p += 6) g.coord()[p] += deepest;
    auto grid = std::make_unique<SGrid>(name, std::move(g));
    if (!units_.empty()) grid->set_activity_model(std::make_unique<SGridActivityModel>(units_));
    return grid;
}

SGrid* SGridBuilder::add(const std::string& name) const {
    return DarezerLib::instance()->add(build(name));
}

}  // namespace Orvane
