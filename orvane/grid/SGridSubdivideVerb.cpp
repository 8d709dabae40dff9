#include "SGridSubdivideVerb.h"

#include "DarezerLib.h"
#include "GridVerbArgs.h"
#include "Logger.h"
#include "SGridSubdivider.h"
#include "Strings.h"

namespace Orvane {

namespace {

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
        const std::string record = std::to_string(p / 4 + 1);
        if (!parse_int(pieces[p], split.cell) || !parse_int(pieces[p + 1], split.extra))
            return args.fail("section record " + record + " needs integer cell and extra cells");
        if (!layering_of(pieces[p + 2], split.layering))
            return args.fail("section record " + record + ": unknown layering \"" + pieces[p + 2] +
                             "\"");
        if (split.layering != LayerInfo::Proportional &&
            !parse_double(pieces[p + 3], split.thickness))
            return args.fail("section record " + record + " needs a number as thickness, not \"" +
                             pieces[p + 3] + "\"");
        splits.push_back(split);
    }
    return true;
}

}  // namespace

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

    const std::string problem = SGridSubdivider::check(*source, request);
    if (!problem.empty()) return args.fail(problem);
    SGrid* grid = DarezerLib::instance()->add(SGridSubdivider::subdivide(*source, name, request));
    if (!grid) return false;
    Logger::info("%1: created %2 with %3 x %4 x %5 cells\n", command.verb, name, grid->cells(0),
                 grid->cells(1), grid->cells(2));
    return true;
}

}  // namespace Orvane
