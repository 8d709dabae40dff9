/*
 * Turns the options of a subdivision command into a request, has it checked and registers the
 * refined grid. The section text is first parsed into splits, the subdivider's check then
 * validates them against the grid, and only after that are the requested thicknesses measured
 * against the real cells. The size of the result is tested before anything is built. Each refusal
 * ends the run with false before a grid is added.
 */
#include "SGridSubdivideVerb.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "DarezerLib.h"
#include "GridFootprint.h"
#include "GridVerbArgs.h"
#include "Logger.h"
#include "PercentageJobTracer.h"
#include "SGridSubdivider.h"
#include "Strings.h"

namespace Orvane {

namespace {

// Matches the whole word exactly, case included, and leaves `style` untouched when the word is
// unknown.
bool layering_of(const std::string& word, LayerInfo::LayeringStyle& style) {
    if (word == "proportional")
        style = LayerInfo::Proportional;
    else if (word == "parallel_to_top")
        style = LayerInfo::ParallelToTop;
    else if (word == "parallel_to_base")
        style = LayerInfo::ParallelToBase;
    else
        return false;
    return true;
}

// Records of four pieces joined by "+"; an exponent sign ("1e+05") belongs to its number.
bool read_sections(const GridVerbArgs& args, const std::string& text,
                   std::vector<SGridSubdivider::Split>& splits) {
    // "3+2+parallel_to_top+1e+05" splits into five pieces, the last two being "1e" and "05", which
    // are joined again into "1e+05". The test for a multiple of four allows this only after a
    // fourth piece, the thickness. Without it "parallel_to_base", which also ends in "e", would
    // swallow the thickness that follows it.
    std::vector<std::string> pieces;
    for (const std::string& piece : split_words(text, '+')) {
        if (!pieces.empty() && (pieces.back().back() == 'e' || pieces.back().back() == 'E') &&
            pieces.size() % 4 == 0)
            pieces.back() += "+" + piece;
        else
            pieces.push_back(piece);
    }
    if (pieces.empty() || pieces.size() % 4 != 0)
        return args.fail(
            "option \"sections\" needs records of cell, extra cells, layering and "
            "thickness joined by \"+\", not \"" +
            text + "\"");
    for (size_t p = 0; p < pieces.size(); p += 4) {
        SGridSubdivider::Split split;
        // Records are numbered from 1 in the messages.
        const std::string record = std::to_string(p / 4 + 1);
        if (!parse_int(pieces[p], split.cell) || !parse_int(pieces[p + 1], split.extra))
            return args.fail("section record " + record + " needs integer cell and extra cells");
        if (!layering_of(pieces[p + 2], split.layering))
            return args.fail("section record " + record + ": unknown layering \"" + pieces[p + 2] +
                             "\"");
        // A proportional record must still have its fourth piece, but that piece is not read, so
        // any word will do there.
        if (split.layering != LayerInfo::Proportional &&
            !parse_double(pieces[p + 3], split.thickness))
            return args.fail("section record " + record + " needs a number as thickness, not \"" +
                             pieces[p + 3] + "\"");
        splits.push_back(split);
    }
    return true;
}

// The largest extent of `cell` along the axis over the grid, measured as the subdivider
// measures a thickness: along K on the pillar (or along Z), along I and J across the map.
double largest_extent(const SGridGeometry& g, int axis, int cell, bool vertical) {
    double largest = 0;
    const int ni = g.ni(), nj = g.nj();
    // Six values per pillar, two points of three coordinates, with ni + 1 pillars in each row.
    auto pillar = [&](int pi, int pj) {
        return &g.coord()[(size_t(pi) + size_t(ni + 1) * size_t(pj)) * 6];
    };
    if (axis == 2) {
        for (int j = 0; j < nj; ++j)
            for (int i = 0; i < ni; ++i)
                for (int c = 0; c < 4; ++c) {
                    const double* p = pillar(i + (c & 1), j + (c >> 1));
                    const double dx = p[3] - p[0], dy = p[4] - p[1], dz = p[5] - p[2];
                    // Converts depth into length along the pillar. A pillar that runs 3 sideways
                    // over 4 of depth has length 5 and factor 1.25, so a depth of 10 measures
                    // 12.5. A pillar with almost no height keeps factor 1, which avoids dividing
                    // by zero.
                    const double along =
                        vertical || std::abs(dz) <= 1e-12
                            ? 1.0
                            : std::sqrt(dx * dx + dy * dy + dz * dz) / std::abs(dz);
                    const double depth =
                        std::abs(g.corner_depth(i, j, cell, c + 4) - g.corner_depth(i, j, cell, c));
                    largest = std::max(largest, depth * along);
                }
        return largest;
    }
    // One more pillar row than there are cells across, hence the inclusive loop.
    const int across = axis == 0 ? nj : ni;
    for (int b = 0; b <= across; ++b) {
        const double* p0 = axis == 0 ? pillar(cell, b) : pillar(b, cell);
        const double* p1 = axis == 0 ? pillar(cell + 1, b) : pillar(b, cell + 1);
        largest = std::max(largest, std::hypot(p1[0] - p0[0], p1[1] - p0[1]));
    }
    return largest;
}

// Stream formatting drops trailing zeros, so 12.5 appears as "12.5" where std::to_string would
// give "12.500000".
std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Cells of a given thickness are stacked and the last one takes what remains: when the
// stacked ones fill the cell, the last cells would have no thickness at all.
bool thicknesses_fit(const GridVerbArgs& args, const SGrid& source,
                     const SGridSubdivider::Request& r) {
    for (size_t n = 0; n < r.splits.size(); ++n) {
        const SGridSubdivider::Split& s = r.splits[n];
        // Neither case stacks cells of a given thickness: proportional cells share the length
        // evenly, and without extra cells nothing is split.
        if (s.layering == LayerInfo::Proportional || s.extra == 0) continue;
        const std::string section = "section record " + std::to_string(n + 1) + " (cell " +
                                    std::to_string(s.cell) + "): " + std::to_string(s.extra) +
                                    " cells of ";
        if (r.percent_thickness) {
            // Percentages need no measuring. Three extra cells of 30 % leave 10 % for the last
            // one, while three of 40 % are refused.
            if (s.thickness * s.extra >= 100)
                return args.fail(section + number(s.thickness) +
                                 " % leave no room for the last cell");
            continue;
        }
        const double extent =
            largest_extent(source.geometry(), r.axis, s.cell, r.vertical_thickness);
        // With an extent of 10 and 2 extra cells, thickness 5 is refused and thickness 4 leaves 2.
        // Comparing with the largest extent refuses only a thickness that fits nowhere; where the
        // cell is thinner, the subdivider limits the bounds to the cell. An extent of 0 passes, as
        // the subdivider then spaces the bounds evenly.
        if (extent > 0 && s.thickness >= extent / s.extra)
            return args.fail(section + "thickness " + number(s.thickness) +
                             " do not fit in the cell, " + number(extent) + " at its largest");
    }
    return true;
}

}  // namespace

// The options are read in one chain that stops at the first failure. Names of properties and
// regions are resolved only when their copy flag is set, so otherwise the request keeps empty
// lists and nothing of that kind is copied.
bool SGridSubdivideVerb::run(const Command& command) {
    GridVerbArgs args(command.verb,
                      {"name", "sgrid", "direction", "sections", "copy_properties", "properties",
                       "copy_fb_regions", "copy_regions", "regions", "copy_style",
                       "vertical_cell_thickness", "percent_cell_thickness", "model_info"},
                      {"properties", "regions"});
    if (!args.parse(command)) return false;
    const CommandOptions& o = args.options();
    std::string name, sections;
    if (!args.new_name("name", name)) return false;
    SGrid* source = args.grid("sgrid");
    if (!source) return false;

    SGridSubdivider::Request request;
    bool copy_properties = false, copy_regions = false;
    if (!args.direction("direction", request.axis) || !o.require_text("sections", sections) ||
        !read_sections(args, sections, request.splits) ||
        !o.get_bool("copy_properties", copy_properties, false) ||
        !o.get_bool("copy_fb_regions", request.fault_blocks, false) ||
        !o.get_bool("copy_regions", copy_regions, false) ||
        !o.get_bool("copy_style", request.copy_style, false) ||
        !o.get_bool("vertical_cell_thickness", request.vertical_thickness, false) ||
        !o.get_bool("percent_cell_thickness", request.percent_thickness, false) ||
        !o.get_bool("model_info", request.measure_units, false))
        return false;
    if (copy_properties && !args.names("properties", "all_properties", source->names("properties"),
                                       request.properties))
        return false;
    if (copy_regions &&
        !args.names("regions", "all_regions", source->names("regions"), request.regions))
        return false;

    // Must precede thicknesses_fit, which uses the cell numbers as indices into the geometry
    // without testing them.
    const std::string problem = SGridSubdivider::check(*source, request);
    if (!problem.empty()) return args.fail(problem);
    if (!thicknesses_fit(args, *source, request)) return false;
    uint64_t dims[3] = {uint64_t(source->cells(0)), uint64_t(source->cells(1)),
                        uint64_t(source->cells(2))};
    // A split adds its extra cells to the one it replaces: 10 layers with splits of 2 and 3 extra
    // cells become 15.
    for (const SGridSubdivider::Split& s : request.splits) dims[request.axis] += uint64_t(s.extra);
    if (!GridFootprint::check(command.verb, "the grid " + name, dims[0], dims[1], dims[2],
                              request.properties.size(), request.regions.size()))
        return false;
    // The subdivision makes the corner depths (eight per cell), then copies the activity, each
    // property and each region.
    const size_t arrays =
        8 + (source->actnum().empty() ? 0 : 1) + request.properties.size() + request.regions.size();
    // Has to exist before the subdivision starts, because the subdivider reports its progress to
    // the current job.
    PercentageJobTracer job("Subdividing " + source->name() + " into " + name,
                            int64_t(arrays * dims[0] * dims[1] * dims[2]), "values");
    SGrid* grid = DarezerLib::instance()->add(SGridSubdivider::subdivide(*source, name, request));
    if (!grid) return false;
    Logger::info("%1: created %2 with %3 x %4 x %5 cells\n", command.verb, name, grid->cells(0),
                 grid->cells(1), grid->cells(2));
    return true;
}

}  // namespace Orvane
