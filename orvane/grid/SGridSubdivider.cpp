/*
 * Refines a grid by splitting chosen cells along one axis. The splits become one entry per source
 * cell, and their running sum becomes an AxisCellMap whose coarse side is the source and whose
 * fine side is the new grid. bound_fraction places every new bound inside its source cell; one
 * routine applies it between layers and another between pillars. Activity, properties and regions
 * are then copied from each new cell's source cell. check must accept a request before subdivide,
 * which indexes by cell number and looks up regions untested.
 */
#include "SGridSubdivider.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "AxisCellMap.h"
#include "DerivedGridAttributes.h"
#include "PercentageJobTracer.h"

namespace Orvane {

namespace {

const char* const axis_names[3] = {"I", "J", "K"};

// Bound s (0 .. extra + 1) of the new cells of a split cell of length `length`, as a fraction
// of the cell from its low side.
double bound_fraction(const SGridSubdivider::Split& split, int s, double length, bool percent) {
    // A cell of length 10 with 2 extra cells of thickness 2 has m = 3. Parallel to the top, its
    // bounds are 0, 0.2, 0.4, 1; parallel to the base, they are 0, 0.6, 0.8, 1. The remainder is
    // thus the last cell in the first case and the first cell in the second.
    const int m = split.extra + 1;
    // The outer bounds are returned exactly, whatever the thickness, so the new cells always fill
    // the source cell.
    if (s <= 0) return 0;
    if (s >= m) return 1;
    // Without a length a thickness cannot become a fraction, so a collapsed cell is divided
    // evenly.
    if (split.layering == LayerInfo::Proportional || (!percent && length <= 0))
        return double(s) / m;
    const double step = percent ? split.thickness / 100.0 : split.thickness / length;
    // The limit keeps bounds inside a cell too short for the stack: with length 3 and thickness 2
    // they are 0, 0.667, 1, 1, and the last cell has no extent there.
    if (split.layering == LayerInfo::ParallelToTop) return std::min(s * step, 1.0);
    return 1.0 - std::min((m - s) * step, 1.0);
}

// With f = 0 the result is exactly a.
double lerp(double a, double b, double f) {
    return a + (b - a) * f;
}

// Along I and J the "top" of the axis is its high side: the stacking runs the other way.
SGridSubdivider::Split along_axis(SGridSubdivider::Split split, int axis) {
    if (axis < 2 && split.layering != LayerInfo::Proportional)
        split.layering = split.layering == LayerInfo::ParallelToTop ? LayerInfo::ParallelToBase
                                                                    : LayerInfo::ParallelToTop;
    return split;
}

// Pillars stay as they are, and each new layer gets its top and bottom planes by interpolating
// between those of its source layer, corner by corner. Corners of one cell may differ in length,
// so a fixed thickness gives a different fraction at each of them.
void subdivide_k(const SGridGeometry& g, const AxisCellMap& map,
                 const std::vector<SGridSubdivider::Split>& split_of,
                 const SGridSubdivider::Request& r, SGridGeometry& out) {
    const size_t plane = 4 * size_t(g.ni()) * size_t(g.nj());
    // Length along the pillar per unit of depth, for each corner position of a plane.
    std::vector<double> along(plane, 1.0);
    if (!r.vertical_thickness)
        for (int y = 0; y < 2 * g.nj(); ++y)
            for (int x = 0; x < 2 * g.ni(); ++x) {
                // Corner columns 0, 1, 2, 3 lie on pillars 0, 1, 1, 2, since neighbouring cells
                // share the pillar between them.
                const int pi = (x + 1) / 2, pj = (y + 1) / 2;
                const double* p = &g.coord()[(size_t(pi) + size_t(g.ni() + 1) * size_t(pj)) * 6];
                const double dx = p[3] - p[0], dy = p[4] - p[1], dz = p[5] - p[2];
                // An almost flat pillar keeps factor 1, so its lengths are plain depth
                // differences.
                if (std::abs(dz) > 1e-12)
                    along[size_t(x) + 2 * size_t(g.ni()) * size_t(y)] =
                        std::sqrt(dx * dx + dy * dy + dz * dz) / std::abs(dz);
            }
    out.coord() = g.coord();
    // Each new layer writes its own two planes: new layers on several threads.
    double* const zcorn = out.zcorn().data();
    tbb::parallel_for(
        tbb::blocked_range<int>(0, map.fine_count()), [&](const tbb::blocked_range<int>& layers) {
            for (int fine = layers.begin(); fine < layers.end(); ++fine) {
                // s is the position of the new layer inside its source layer; its top is bound s
                // and its bottom is bound s + 1. The next layer's top uses the same fraction, so
                // the two meet without a gap.
                const int k = map.coarse_of(fine), s = fine - map.begin(k);
                const double* top = &g.zcorn()[2 * size_t(k) * plane];
                const double* bottom = top + plane;
                const SGridSubdivider::Split& split = split_of[size_t(k)];
                double* new_top = zcorn + 2 * size_t(fine) * plane;
                double* new_bottom = new_top + plane;
                if (split.layering == LayerInfo::Proportional || r.percent_thickness) {
                    // The bounds do not depend on the cell's length: one fraction for the plane.
                    const double f0 = bound_fraction(split, s, 1.0, r.percent_thickness);
                    const double f1 = bound_fraction(split, s + 1, 1.0, r.percent_thickness);
                    for (size_t p = 0; p < plane; ++p) {
                        new_top[p] = lerp(top[p], bottom[p], f0);
                        new_bottom[p] = lerp(top[p], bottom[p], f1);
                    }
                    continue;
                }
                for (size_t p = 0; p < plane; ++p) {
                    const double length = std::abs(bottom[p] - top[p]) * along[p];
                    new_top[p] = lerp(top[p], bottom[p],
                                      bound_fraction(split, s, length, r.percent_thickness));
                    new_bottom[p] = lerp(top[p], bottom[p],
                                         bound_fraction(split, s + 1, length, r.percent_thickness));
                }
            }
        });
}

// Inserts new pillars between the old ones, then places the corners on them. The position is
// worked out separately for each row of pillars, because the width of a cell can change along the
// other axis. The corner depths use the same fractions as the pillars, which keeps both
// consistent.
void subdivide_horizontal(const SGridGeometry& g, const AxisCellMap& map,
                          const std::vector<SGridSubdivider::Split>& split_of,
                          const SGridSubdivider::Request& r, SGridGeometry& out) {
    // a is the split axis, 0 or 1, and b the other horizontal one.
    const int a = map.axis(), b = 1 - a;
    const int old_n[2] = {g.ni(), g.nj()};
    const int n_b = old_n[b];
    auto old_pillar = [&](int pa, int pb) {
        const int pi = a == 0 ? pa : pb, pj = a == 0 ? pb : pa;
        return &g.coord()[(size_t(pi) + size_t(g.ni() + 1) * size_t(pj)) * 6];
    };
    // fraction[p][pb]: where new pillar p lies between the old pillars of its cell.
    const int new_pillars = map.fine_count() + 1;
    // The row of the closing pillar is not filled; both readers below treat that pillar as a cell
    // bound before they look at the table.
    std::vector<double> fraction(size_t(new_pillars) * size_t(n_b + 1), 0.0);
    for (int p = 0; p < map.fine_count(); ++p) {
        const int c = map.coarse_of(p);
        for (int pb = 0; pb <= n_b; ++pb) {
            const double* p0 = old_pillar(c, pb);
            const double* p1 = old_pillar(c + 1, pb);
            const double width = std::hypot(p1[0] - p0[0], p1[1] - p0[1]);
            fraction[size_t(p) * size_t(n_b + 1) + size_t(pb)] =
                bound_fraction(split_of[size_t(c)], p - map.begin(c), width, r.percent_thickness);
        }
    }
    // Expects p of at least 1, as it looks at the cell before p. A pillar on a cell bound is
    // stored with fraction 0, its place in the cell that starts there, but it has to count as 1
    // for the cell that ends there.
    auto fraction_at = [&](int p, int pb) {
        // The high side of the last new cell of a split cell is the old pillar itself.
        if (p == map.fine_count() || map.coarse_of(p) != map.coarse_of(p - 1)) return 1.0;
        return fraction[size_t(p) * size_t(n_b + 1) + size_t(pb)];
    };
    const int new_ni = out.ni();
    for (int pb = 0; pb <= n_b; ++pb)
        for (int p = 0; p < new_pillars; ++p) {
            const int c = p == map.fine_count() ? map.coarse_count() : map.coarse_of(p);
            // A pillar on a source bound is copied: p1 is set to p0 so that no pillar beyond the
            // last one is read.
            const bool bound = p == map.fine_count() || map.begin(c) == p;
            const double* p0 = old_pillar(c, pb);
            const double* p1 = bound ? p0 : old_pillar(c + 1, pb);
            const double f = bound ? 0.0 : fraction[size_t(p) * size_t(n_b + 1) + size_t(pb)];
            const int pi = a == 0 ? p : pb, pj = a == 0 ? pb : p;
            double* dst = &out.coord()[(size_t(pi) + size_t(new_ni + 1) * size_t(pj)) * 6];
            for (int v = 0; v < 6; ++v) dst[v] = lerp(p0[v], p1[v], f);
        }
    const int abit = a == 0 ? 1 : 2, bbit = a == 0 ? 2 : 1;
    for (int k = 0; k < out.nk(); ++k)
        for (int j = 0; j < out.nj(); ++j)
            for (int i = 0; i < out.ni(); ++i) {
                const int n = a == 0 ? i : j, cb = a == 0 ? j : i;
                const int c = map.coarse_of(n);
                const int si = a == 0 ? c : i, sj = a == 0 ? j : c;
                for (int corner = 0; corner < 8; ++corner) {
                    const int da = (corner & abit) ? 1 : 0, db = (corner & bbit) ? 1 : 0;
                    // z0 and z1 are the source depths at the two ends of the edge this corner lies
                    // on. If they are 100 and 104 and the cell is halved, both new cells get 102
                    // at their common side.
                    const double z0 = g.corner_depth(si, sj, k, corner & ~abit);
                    const double z1 = g.corner_depth(si, sj, k, corner | abit);
                    const double f = da ? fraction_at(n + 1, cb + db)
                                        : (map.begin(c) == n ? 0.0 : fraction_at(n, cb + db));
                    out.zcorn()[out.zcorn_index(i, j, k, corner)] = lerp(z0, z1, f);
                }
            }
}

}  // namespace

// Returns the first problem found. Whether a stack of cells fits its source cell is not tested
// here; bound_fraction limits the bounds instead.
std::string SGridSubdivider::check(const SGrid& source, const Request& request) {
    if (request.axis < 0 || request.axis > 2) return "the axis must be I, J or K";
    const int cells = source.cells(request.axis);
    if (request.splits.empty()) return "no cell to subdivide";
    std::vector<bool> seen(size_t(std::max(cells, 0)), false);
    // The thinnest cell that still has an extent at the precision of the grid's coordinates.
    double largest = 0;
    for (const std::vector<double>* values :
         {&source.geometry().coord(), &source.geometry().zcorn()})
        for (double v : *values) largest = std::max(largest, std::fabs(v));
    // About 8.9e-16, relative to the largest coordinate. With coordinates up to 5,000,000 the
    // thinnest length is about 4.4e-9; below that, adding the thickness to a coordinate could
    // leave it unchanged.
    const double epsilon = 4 * std::numeric_limits<double>::epsilon();
    const double thinnest = std::max(largest, 1.0) * epsilon;
    for (const Split& s : request.splits) {
        const std::string cell = "cell " + std::to_string(s.cell);
        if (s.cell < 0 || s.cell >= cells)
            return "the " + cell + " is outside the " + std::to_string(cells) + " cells along " +
                   axis_names[request.axis];
        // Tested after the range, since the cell number is the index. A second record for the same
        // cell would silently replace the first in subdivide.
        if (seen[size_t(s.cell)]) return "the " + cell + " is listed twice";
        seen[size_t(s.cell)] = true;
        if (s.extra < 0 || s.extra > max_extra)
            return "the " + cell + " needs 0 to " + std::to_string(max_extra) + " extra cells";
        // Written as a negation so that a thickness that is not a number is refused as well.
        if (s.layering != LayerInfo::Proportional && !(s.thickness > 0))
            return "the " + cell + " needs a positive thickness";
        if (s.layering != LayerInfo::Proportional && s.extra > 0 &&
            (request.percent_thickness ? s.thickness / 100 <= epsilon : s.thickness <= thinnest)) {
            std::ostringstream least;
            least << (request.percent_thickness ? 100 * epsilon : thinnest)
                  << (request.percent_thickness ? " %" : "");
            return "the " + cell + " needs a thickness above " + least.str() +
                   ": thinner cells would have no extent at the grid's precision";
        }
    }
    for (const std::string& name : request.properties)
        if (!source.find_property(name)) return source.name() + " has no property named " + name;
    for (const std::string& name : request.regions)
        if (!source.find_region(name)) return source.name() + " has no region named " + name;
    return {};
}

std::unique_ptr<SGrid> SGridSubdivider::subdivide(const SGrid& source, const std::string& name,
                                                  const Request& request) {
    const SGridGeometry& g = source.geometry();
    const int axis = request.axis;
    const int dims[3] = {g.ni(), g.nj(), g.nk()};
    // One entry per source cell; those not named in the request keep the defaults of Split.
    std::vector<Split> split_of(static_cast<size_t>(dims[axis]));
    for (const Split& s : request.splits) split_of[size_t(s.cell)] = along_axis(s, axis);
    std::vector<int> bounds{0};
    // Each source cell takes extra + 1 new cells. Extras of 0, 2, 0 give the bounds 0, 1, 4, 5, so
    // new cells 1 to 3 come from source cell 1.
    for (const Split& s : split_of) bounds.push_back(bounds.back() + s.extra + 1);
    const AxisCellMap map(axis, std::move(bounds));

    int new_dims[3] = {dims[0], dims[1], dims[2]};
    new_dims[axis] = map.fine_count();
    SGridGeometry geometry(new_dims[0], new_dims[1], new_dims[2]);
    if (axis == 2)
        subdivide_k(g, map, split_of, request, geometry);
    else
        subdivide_horizontal(g, map, split_of, request, geometry);
    // Counts the corner depths, eight per new cell, and must come before the geometry is moved
    // into the grid.
    PercentageJobTracer::advance_current(int64_t(geometry.zcorn().size()));
    auto grid = std::make_unique<SGrid>(name, std::move(geometry));

    std::vector<int> parent;
    // A new cell inherits from the source cell that contains it, so all parts of a split cell
    // start with equal values, activity and region membership.
    for (int f = 0; f < map.fine_count(); ++f) parent.push_back(map.coarse_of(f));
    const AxisGather gather(dims, axis, parent);
    // A source without an activity array gives a grid without one.
    if (!source.actnum().empty()) {
        std::vector<unsigned char> actnum;
        gather.apply(source.actnum(), actnum);
        grid->set_actnum(std::move(actnum));
    }
    DerivedGridAttributes::copy_properties(source, *grid, request.properties, gather,
                                           request.copy_style);
    // The blocks are found before any region is copied, because their names decide which copies
    // are left out.
    std::optional<FaultBlockFinder> blocks;
    if (request.fault_blocks) blocks.emplace(grid->geometry());
    // Fault blocks of the new geometry replace copied regions of the same name.
    const std::vector<std::string> block_names =
        blocks ? DerivedGridAttributes::fault_block_names(*blocks) : std::vector<std::string>{};
    for (const std::string& rname : request.regions)
        if (std::find(block_names.begin(), block_names.end(), rname) == block_names.end())
            gather.apply(source.find_region(rname)->cells(), grid->add_region(rname)->cells());
    if (blocks) DerivedGridAttributes::add_fault_block_regions(*grid, *blocks);

    std::vector<int> source_k_of;
    for (int k = 0; k < new_dims[2]; ++k) source_k_of.push_back(axis == 2 ? map.coarse_of(k) : k);
    DerivedGridAttributes::carry_units(source, *grid, source_k_of, request.measure_units);
    grid->set_map_info(source.map_info());
    // Here the new grid is the fine side of the map, the reverse of a merge, which passes true.
    DerivedGridAttributes::carry_lineage(source, *grid, map, false);
    if (request.copy_style) DerivedGridAttributes::copy_style(*source.style(), *grid->style());
    return grid;
}

}  // namespace Orvane
