/*
 * Coarsens a grid along one axis. The groups become bounds in an AxisCellMap, whose fine side is
 * the source and whose coarse side is the new grid. Geometry and property values are gathered
 * through that map, while activity and regions are accumulated from each source cell into its
 * merged cell. merge looks up regions and indexes arrays without testing the request, so check
 * must have accepted it first.
 */
#include "SGridMerger.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "AxisCellMap.h"
#include "DerivedGridAttributes.h"

namespace Orvane {

namespace {

const char* const axis_names[3] = {"I", "J", "K"};

// Coarse cells along the axis: each group is one, every other cell stays one.
std::vector<int> coarse_bounds(const std::vector<std::pair<int, int>>& groups, int cells,
                               std::vector<int>& group_of_coarse) {
    // With 6 cells and the group 1-3 the bounds become 0, 1, 4, 5, 6 and group_of_coarse becomes
    // -1, 0, -1, -1. The groups must be ascending and disjoint: a group whose first cell has
    // already been passed would never match, and it would hold back every group after it.
    std::vector<int> bounds;
    size_t g = 0;
    for (int c = 0; c < cells;) {
        bounds.push_back(c);
        if (g < groups.size() && groups[g].first == c) {
            group_of_coarse.push_back(int(g));
            c = groups[g++].second + 1;
        } else {
            group_of_coarse.push_back(-1);
            ++c;
        }
    }
    // The closing bound gives the last coarse cell its end, so there is one bound more than there
    // are coarse cells.
    bounds.push_back(cells);
    return bounds;
}

// The coarse cell holding each fine cell, and how much of each coarse cell the fine cells make.
struct CoarseCells {
    // Indexed by source cell, with i running fastest, then j, then k; the activity array and the
    // regions are read with the same index.
    std::vector<uint32_t> of_fine;
    // Number of merged cells, the size of each array accumulated per merged cell.
    size_t count = 0;
};

CoarseCells coarse_cells(const int fine_dims[3], const AxisCellMap& map) {
    CoarseCells result;
    int dims[3] = {fine_dims[0], fine_dims[1], fine_dims[2]};
    dims[map.axis()] = map.coarse_count();
    result.count = size_t(dims[0]) * size_t(dims[1]) * size_t(dims[2]);
    result.of_fine.resize(size_t(fine_dims[0]) * size_t(fine_dims[1]) * size_t(fine_dims[2]));
    size_t f = 0;
    for (int k = 0; k < fine_dims[2]; ++k)
        for (int j = 0; j < fine_dims[1]; ++j)
            for (int i = 0; i < fine_dims[0]; ++i, ++f) {
                int c[3] = {i, j, k};
                // Only the index on the merged axis changes. In a grid of 2 x 1 x 4 cells with
                // layers 1-2 merged, cell (1, 0, 2) has fine index 5 and goes to coarse cell (1,
                // 0, 1), index 1 + 2 * 1 = 3.
                c[map.axis()] = map.coarse_of(c[map.axis()]);
                result.of_fine[f] =
                    uint32_t(size_t(c[0]) +
                             size_t(dims[0]) * (size_t(c[1]) + size_t(dims[1]) * size_t(c[2])));
            }
    return result;
}

// Sums, for each region, the weight of its source cells in every merged cell, then decides
// membership from that sum by the region mode. Inactive source cells count like active ones. The
// names in `skipped` get no region here, because the caller adds fault block regions under those
// names afterwards.
void merge_regions(const SGrid& source, SGrid& target, const SGridMerger::Request& request,
                   const CoarseCells& coarse, const std::vector<std::string>& skipped) {
    const SGridGeometry& g = source.geometry();
    // Weight of each fine cell: 1, or its volume in the volume mode.
    std::vector<double> weight;
    if (request.region_mode == SGridMerger::VolumePercentile) {
        // Filled in the order of the fine cell index, so that weight[f] belongs to the cell
        // of_fine[f] describes.
        weight.reserve(source.cell_count());
        for (int k = 0; k < g.nk(); ++k)
            for (int j = 0; j < g.nj(); ++j)
                for (int i = 0; i < g.ni(); ++i) weight.push_back(g.cell_volume(i, j, k));
    }
    auto weight_of = [&](size_t f) { return weight.empty() ? 1.0 : weight[f]; };
    // The whole weight of each merged cell, against which the percentile modes compare a region's
    // share.
    std::vector<double> total(coarse.count, 0.0);
    for (size_t f = 0; f < coarse.of_fine.size(); ++f) total[coarse.of_fine[f]] += weight_of(f);

    // One entry per requested region, in request order. Skipped regions are summed too, which
    // keeps sums[r] in step with regions[r] and lets them compete in the most frequent mode.
    std::vector<std::vector<double>> sums;
    for (const std::string& name : request.regions) {
        const Region* r = source.find_region(name);
        std::vector<double> sum(coarse.count, 0.0);
        for (size_t f = 0; f < coarse.of_fine.size(); ++f)
            if (r->contains(f)) sum[coarse.of_fine[f]] += weight_of(f);
        sums.push_back(std::move(sum));
    }
    // Largest sum among the requested regions in each merged cell; it stays 0 and unread in the
    // other modes.
    std::vector<double> best(coarse.count, 0.0);
    if (request.region_mode == SGridMerger::MostFrequent)
        for (const auto& sum : sums)
            for (size_t c = 0; c < coarse.count; ++c) best[c] = std::max(best[c], sum[c]);

    const double fraction = request.percentile / 100.0;
    for (size_t r = 0; r < request.regions.size(); ++r) {
        const std::string& name = request.regions[r];
        if (std::find(skipped.begin(), skipped.end(), name) != skipped.end()) continue;
        Region* region = target.add_region(name);
        for (size_t c = 0; c < coarse.count; ++c) {
            const double s = sums[r][c];
            // A region without a cell in the group never gets the merged cell, even at percentile
            // 0 or when every sum is 0.
            bool in = s > 0;
            // The exact comparison holds because best is a copy of one of the sums. Regions that
            // tie for the largest sum all receive the cell. In the percentile modes, a region with
            // 2 of 4 equal cells is kept at percentile 50, since 2 >= 0.5 * 4; the factor just
            // below 1 keeps rounding in the summed weights from dropping a region that exactly
            // meets the limit.
            if (request.region_mode == SGridMerger::MostFrequent)
                in = in && s == best[c];
            else if (request.region_mode != SGridMerger::AnyCell)
                in = in && s >= fraction * total[c] * (1 - 1e-12);
            region->set(c, in);
        }
    }
}

}  // namespace

std::string SGridMerger::check(const SGrid& source, const Request& request) {
    if (request.axis < 0 || request.axis > 2) return "the axis must be I, J or K";
    const int cells = source.cells(request.axis);
    const std::string axis = axis_names[request.axis];
    if (request.groups.empty()) return "no section to merge";
    // Starts at -1 so that a first group may begin at cell 0.
    int previous_last = -1;
    for (const auto& [first, last] : request.groups) {
        const std::string text = std::to_string(first) + "-" + std::to_string(last);
        if (first > last) return "the section " + text + " ends before it starts";
        if (first < 0 || last >= cells)
            return "the section " + text + " is outside the " + std::to_string(cells) +
                   " cells along " + axis;
        // This enforces both ascending order and disjoint groups, as coarse_bounds needs. After
        // 1-3, the group 3-5 is refused but 4-5 is accepted, and the two adjacent groups stay
        // separate merged cells.
        if (first <= previous_last)
            return "the section " + text + " overlaps the section before it";
        previous_last = last;
    }
    // One source cell per group, because merge indexes kept by group number; an empty list means
    // that no property is copied.
    if (!request.kept.empty()) {
        if (request.kept.size() != request.groups.size())
            return std::to_string(request.kept.size()) + " property sections are given for " +
                   std::to_string(request.groups.size()) + " merged sections";
        for (int kept : request.kept)
            if (kept < 0 || kept >= cells)
                return "the property section " + std::to_string(kept) + " is outside the " +
                       std::to_string(cells) + " cells along " + axis;
    }
    for (const std::string& name : request.properties)
        if (!source.find_property(name)) return source.name() + " has no property named " + name;
    for (const std::string& name : request.regions)
        if (!source.find_region(name)) return source.name() + " has no region named " + name;
    if (request.percentile < 0 || request.percentile > 100)
        return "the percentile must lie between 0 and 100";
    const SGridActivityModel* model = source.sgrid_activity_model();
    if (request.axis == 2 && model)
        for (const auto& [first, last] : request.groups) {
            const int a = model->layer_index(first), b = model->layer_index(last);
            if (a != b)
                return "the section " + std::to_string(first) + "-" + std::to_string(last) +
                       " spans the stratigraphic units " +
                       (a >= 0 ? model->layer(a)->rock_feature_name() : "(none)") + " and " +
                       (b >= 0 ? model->layer(b)->rock_feature_name() : "(none)");
        }
    return {};
}

std::unique_ptr<SGrid> SGridMerger::merge(const SGrid& source, const std::string& name,
                                          const Request& request) {
    const SGridGeometry& g = source.geometry();
    const int axis = request.axis;
    const int dims[3] = {g.ni(), g.nj(), g.nk()};
    std::vector<int> group_of_coarse;
    const AxisCellMap map(axis, coarse_bounds(request.groups, dims[axis], group_of_coarse));

    // Corner depths form an array of twice the cell counts; a merged cell takes the low side of
    // its first cell and the high side of its last.
    const int corner_dims[3] = {2 * dims[0], 2 * dims[1], 2 * dims[2]};
    std::vector<int> corner_source;
    for (int c = 0; c < map.coarse_count(); ++c) {
        // A cell c owns the corner planes 2c and 2c + 1 along the axis. For the group 1-3, begin
        // is 1 and end is 4, which gives planes 2 and 7; planes 3 to 6 are dropped.
        corner_source.push_back(2 * map.begin(c));
        corner_source.push_back(2 * (map.end(c) - 1) + 1);
    }
    int new_dims[3] = {dims[0], dims[1], dims[2]};
    new_dims[axis] = map.coarse_count();
    SGridGeometry geometry(new_dims[0], new_dims[1], new_dims[2]);
    AxisGather(corner_dims, axis, std::move(corner_source)).apply(g.zcorn(), geometry.zcorn());
    if (axis == 2) {
        // Merging layers removes no pillar.
        geometry.coord() = g.coord();
    } else {
        // Pillars at the group bounds.
        const int np[2] = {new_dims[0] + 1, new_dims[1] + 1};
        for (int pj = 0; pj < np[1]; ++pj)
            for (int pi = 0; pi < np[0]; ++pi) {
                // Only the merged axis goes through the bounds; the other index is the same in
                // both grids. Each pillar is six values, two points of three coordinates.
                const int si = axis == 0 ? map.bounds()[size_t(pi)] : pi;
                const int sj = axis == 1 ? map.bounds()[size_t(pj)] : pj;
                const double* src = &g.coord()[(size_t(si) + size_t(dims[0] + 1) * size_t(sj)) * 6];
                std::copy(src, src + 6,
                          &geometry.coord()[(size_t(pi) + size_t(np[0]) * size_t(pj)) * 6]);
            }
    }
    // The geometry is moved away here, so later steps must read it from the grid.
    auto grid = std::make_unique<SGrid>(name, std::move(geometry));

    // The cell by cell map is as long as the source grid, so it is built only for activity or
    // regions, which are its only users.
    const bool need_coarse = !source.actnum().empty() || !request.regions.empty();
    const CoarseCells coarse = need_coarse ? coarse_cells(dims, map) : CoarseCells{};
    if (!source.actnum().empty()) {
        // A merged cell is active when any of its cells is.
        std::vector<unsigned char> actnum(coarse.count, 0);
        for (size_t f = 0; f < coarse.of_fine.size(); ++f)
            if (source.actnum()[f]) actnum[coarse.of_fine[f]] = 1;
        grid->set_actnum(std::move(actnum));
    }

    if (!request.kept.empty()) {
        std::vector<int> value_source;
        for (int c = 0; c < map.coarse_count(); ++c) {
            const int group = group_of_coarse[size_t(c)];
            // A merged cell reads its values at the group's kept cell; a cell outside the groups
            // reads its own.
            value_source.push_back(group >= 0 ? request.kept[size_t(group)] : map.begin(c));
        }
        const AxisGather gather(dims, axis, std::move(value_source));
        DerivedGridAttributes::copy_properties(source, *grid, request.properties, gather,
                                               request.copy_style);
    }

    // Fault blocks of the new geometry replace copied regions of the same name.
    std::optional<FaultBlockFinder> blocks;
    // Found on the merged geometry, and before the regions are merged, because the block names
    // decide which regions merge_regions leaves out.
    if (request.fault_blocks) blocks.emplace(grid->geometry());
    const std::vector<std::string> block_names =
        blocks ? DerivedGridAttributes::fault_block_names(*blocks) : std::vector<std::string>{};
    if (!request.regions.empty()) merge_regions(source, *grid, request, coarse, block_names);
    if (blocks) DerivedGridAttributes::add_fault_block_regions(*grid, *blocks);

    std::vector<int> source_k_of;
    // Each new layer is represented by the first source layer of its group, which stands for the
    // group because check refuses groups that end in another unit.
    for (int k = 0; k < new_dims[2]; ++k) source_k_of.push_back(axis == 2 ? map.begin(k) : k);
    DerivedGridAttributes::carry_units(source, *grid, source_k_of, request.measure_units);
    grid->set_map_info(source.map_info());
    // The new grid is the coarse side of this map; the subdivision passes false, with its new grid
    // on the fine side.
    DerivedGridAttributes::carry_lineage(source, *grid, map, true);
    if (request.copy_style) DerivedGridAttributes::copy_style(*source.style(), *grid->style());
    return grid;
}

}  // namespace Orvane
