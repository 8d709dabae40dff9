#include "SGridMergeVerb.h"

#include <algorithm>

#include "DarezerLib.h"
#include "GridFootprint.h"
#include "GridVerbArgs.h"
#include "Logger.h"
#include "PercentageJobTracer.h"
#include "SGridMerger.h"

namespace Orvane {

namespace {

// The property sections name, per group, a reference cell: the merged cell takes the cell at
// the reference's position inside the group that holds it (or, for a reference left in no
// group, the last group before it), a shorter group its last cell. So a row's groups all keep
// the same place of their own cells, never a cell outside them. A reference outside the axis
// stays as given, for the merger's check to refuse; one before every group is refused here.
std::string kept_cells(const std::vector<std::pair<int, int>>& groups, int cells,
                       std::vector<int>& kept) {
    if (kept.size() != groups.size()) return {};
    const std::vector<int> references = kept;
    for (size_t g = 0; g < groups.size(); ++g) {
        const int reference = references[g];
        if (reference < 0 || reference >= cells) continue;
        const std::pair<int, int>* anchor = nullptr;
        for (const auto& group : groups)
            if (group.first <= reference && (!anchor || group.first > anchor->first))
                anchor = &group;
        if (!anchor)
            return "the property section " + std::to_string(reference) +
                   " lies before every merged section";
        const auto [first, last] = groups[g];
        kept[g] = std::min(first + (reference - anchor->first), last);
    }
    return {};
}

}  // namespace

bool SGridMergeVerb::run(const Command& command) {
    GridVerbArgs args(command.verb,
                      {"name", "sgrid", "direction", "sections", "copy_properties",
                       "property_sections", "properties", "copy_fb_regions", "copy_regions",
                       "regions", "region_mode", "percentile", "copy_style", "model_info"},
                      {"properties", "regions"});
    if (!args.parse(command)) return false;
    const CommandOptions& o = args.options();
    std::string name;
    if (!args.new_name("name", name)) return false;
    SGrid* source = args.grid("sgrid");
    if (!source) return false;

    SGridMerger::Request request;
    std::vector<int> bounds, kept;
    bool copy_properties = false, copy_regions = false;
    int mode = 0;
    if (!args.direction("direction", request.axis) || !o.get_int_list("sections", bounds) ||
        !o.get_bool("copy_properties", copy_properties, false) ||
        !o.get_int_list("property_sections", kept) ||
        !o.get_bool("copy_fb_regions", request.fault_blocks, false) ||
        !o.get_bool("copy_regions", copy_regions, false) || !o.get_int("region_mode", mode, 0) ||
        !o.get_double("percentile", request.percentile, 0) ||
        !o.get_bool("copy_style", request.copy_style, false) ||
        !o.get_bool("model_info", request.measure_units, false))
        return false;
    if (!o.has("sections")) return args.fail("option \"sections\" is missing");
    if (bounds.size() % 2 != 0)
        return args.fail("option \"sections\" needs pairs of first and last cells");
    for (size_t i = 0; i < bounds.size(); i += 2)
        request.groups.emplace_back(bounds[i], bounds[i + 1]);
    if (mode < 0 || mode > 3) return args.fail("option \"region_mode\" must be 0, 1, 2 or 3");
    request.region_mode = SGridMerger::RegionMode(mode);

    const bool no_property_copy = kept.empty() || (kept.size() == 1 && kept[0] == -1);
    if (copy_properties && !no_property_copy) {
        request.kept = kept;
        const std::string problem =
            kept_cells(request.groups, source->cells(request.axis), request.kept);
        if (!problem.empty()) return args.fail(problem);
        if (!args.names("properties", "all_properties", source->names("properties"),
                        request.properties))
            return false;
    }
    if (copy_regions &&
        !args.names("regions", "all_regions", source->names("regions"), request.regions))
        return false;

    const std::string problem = SGridMerger::check(*source, request);
    if (!problem.empty()) return args.fail(problem);
    uint64_t dims[3] = {uint64_t(source->cells(0)), uint64_t(source->cells(1)),
                        uint64_t(source->cells(2))};
    for (const auto& [first, last] : request.groups) dims[request.axis] -= uint64_t(last - first);
    // The merge maps every source cell to its merged cell.
    const uint64_t work = uint64_t(source->geometry().cell_count()) * sizeof(size_t);
    if (!GridFootprint::check(command.verb, "the grid " + name, dims[0], dims[1], dims[2],
                              request.properties.size(), request.regions.size(), work))
        return false;
    // The merge writes the corner depths (eight per cell) and each copied property.
    PercentageJobTracer job("Merging " + source->name() + " into " + name,
                            int64_t((8 + request.properties.size()) * dims[0] * dims[1] * dims[2]),
                            "values");
    SGrid* grid = DarezerLib::instance()->add(SGridMerger::merge(*source, name, request));
    if (!grid) return false;
    Logger::info("%1: created %2 with %3 x %4 x %5 cells\n", command.verb, name, grid->cells(0),
                 grid->cells(1), grid->cells(2));
    return true;
}

}  // namespace Orvane
