#include "GrdeclFileVerbs.h"

#include <cctype>
#include <filesystem>

#include "AtomicFile.h"
#include "DarezerLib.h"
#include "DataDeckScanner.h"
#include "EgridReader.h"
#include "EgridWriter.h"
#include "GrdeclExportKeywords.h"
#include "GrdeclReader.h"
#include "GrdeclWriter.h"
#include "GridFootprint.h"
#include "GridVerbArgs.h"
#include "Logger.h"
#include "PercentageJobTracer.h"
#include "SGridDeckConverter.h"
#include "ZonationReader.h"
#include "ZonationWriter.h"

namespace Orvane {

namespace fs = std::filesystem;

namespace {

// The grid of a deck read from `path` as the new object `name`, with the zonation the command
// names; false, with the model unchanged, when the deck, the zonation or the memory do not do.
bool add_imported_grid(const GridVerbArgs& args, const std::string& name, const std::string& path,
                       GrdeclDeck& deck, bool units, const std::string& source_deck = {}) {
    const CommandOptions& o = args.options();
    const std::string& verb = o.verb();
    const std::string problem = SGridDeckConverter::check(deck);
    if (!problem.empty()) return args.fail(path + " holds " + problem);
    std::vector<ZonationReader::Zone> zones;
    if (o.has("zonation")) {
        ZonationReader zonation;
        const std::string zpath = o.text("zonation");
        if (!zonation.read_file(zpath, zones)) return args.fail(zonation.error());
        std::string message;
        if (!ZonationReader::check(zones, deck.nk, message))
            return args.fail(zpath + ": " + message);
    }

    if (!GridFootprint::check(verb, "the grid " + name, uint64_t(deck.ni), uint64_t(deck.nj),
                              uint64_t(deck.nk),
                              deck.real_keywords.size() + deck.int_keywords.size(), 0))
        return false;
    const std::vector<std::string> warnings = deck.warnings;
    std::unique_ptr<SGrid> grid = SGridDeckConverter::to_sgrid(name, std::move(deck));
    grid->set_source_deck(source_deck);
    std::vector<LayerInfo> layers;
    for (const ZonationReader::Zone& zone : zones) {
        layers.emplace_back(zone.name, zone.count);
        layers.back().set_colour(zone.colour);
    }
    if (!layers.empty() && units)
        grid->set_activity_model(std::make_unique<SGridActivityModel>(layers));
    grid->set_zonation(std::move(layers));
    for (const std::string& warning : warnings) Logger::warning("%1: %2\n", verb, warning);
    SGrid* added = DarezerLib::instance()->add(std::move(grid));
    if (!added) return false;
    Logger::info("%1: read %2 with %3 x %4 x %5 cells and %6 properties from %7\n", verb, name,
                 deck.ni, deck.nj, deck.nk, added->property_count(), path);
    return true;
}

// The options both import verbs take: the new grid's name, the file, whether units are made.
bool import_options(const GridVerbArgs& args, std::string& name, std::string& path, bool& units) {
    const CommandOptions& o = args.options();
    return args.new_name("name", name) && o.require_text("file", path) &&
           o.get_bool("units", units, true);
}

// The deck an export writes: with "keywords", the named properties and regions under their
// keywords and always the activity; else every property named as a cell keyword, the others
// listed in `skipped`.
bool export_deck(const GridVerbArgs& args, const SGrid& grid, GrdeclDeck& deck,
                 std::vector<std::string>& skipped) {
    if (!args.options().has("keywords")) {
        deck = SGridDeckConverter::to_deck(grid, skipped);
        return true;
    }
    std::vector<GrdeclExportKeywords::Choice> choices;
    std::string problem;
    deck = SGridDeckConverter::geometry_deck(grid);
    // A chosen set of keywords is for a simulator: the activity is always written.
    if (deck.actnum.empty()) deck.actnum.assign(deck.cell_count(), 1);
    if (!GrdeclExportKeywords::parse(args.options().text("keywords"), choices, problem) ||
        !GrdeclExportKeywords::fill(grid, choices, deck, problem))
        return args.fail("option \"keywords\": " + problem);
    return true;
}

// Whether every file named (empty names are none) could be replaced: a long export is refused
// before the work, not after it.
bool writable(const GridVerbArgs& args, std::initializer_list<std::string> paths) {
    std::string error;
    for (const std::string& p : paths)
        if (!p.empty() && !AtomicFile::check(p, error)) return args.fail(error);
    return true;
}

// The length unit of a grid whose file gave no GRIDUNIT: the one the user names, else that of
// the simulation deck it was read from; empty when neither says.
bool length_unit(const GridVerbArgs& args, const SGrid& grid, std::string& unit) {
    const CommandOptions& o = args.options();
    const std::vector<std::string>& given = grid.map_info().grid_unit;
    if (o.has("length_unit")) {
        unit = o.text("length_unit");
        if (unit != "METRES" && unit != "FEET" && unit != "CM")
            return args.fail("option \"length_unit\" must be METRES, FEET or CM");
        if (!given.empty() && given[0] != unit)
            return args.fail("the lengths of " + grid.name() + " are in " + given[0] + ", not in " +
                             unit);
        return true;
    }
    if (!given.empty() || grid.source_deck().empty()) return true;
    DataDeckScanner scanner;
    std::vector<DeckKeyword> keywords;
    if (!scanner.scan(grid.source_deck(), keywords)) return true;
    for (const DeckKeyword& k : keywords)
        if (k.section == "RUNSPEC" && (k.name == "FIELD" || k.name == "METRIC" || k.name == "LAB"))
            unit = k.name == "FIELD" ? "FEET" : k.name == "LAB" ? "CM" : "METRES";
    if (unit.empty()) unit = "METRES";  // the unit system of a deck that names none
    return true;
}

void report_export(const std::string& verb, const SGrid& grid, const std::string& where,
                   const GrdeclDeck& deck, const std::vector<std::string>& skipped,
                   bool geometry = true) {
    for (const std::string& name : skipped)
        Logger::warning(
            "%1: the property %2 is not a cell keyword of the file and was not written\n", verb,
            name);
    std::string keywords = deck.actnum.empty() || !geometry ? "" : " ACTNUM";
    for (const auto& k : deck.real_keywords) keywords += " " + k.first;
    for (const auto& k : deck.int_keywords) keywords += " " + k.first;
    if (geometry)
        Logger::info("%1: wrote %2 to %3 with COORD ZCORN%4\n", verb, grid.name(), where, keywords);
    else
        Logger::info("%1: wrote the cell keywords of %2 to %3 without its grid:%4\n", verb,
                     grid.name(), where, keywords);
}

}  // namespace

bool GrdeclFileVerbs::import_grdecl(const Command& command) {
    GridVerbArgs args(command.verb, {"name", "file", "zonation", "units"});
    std::string name, path;
    bool units = true;
    if (!args.parse(command) || !import_options(args, name, path, units)) return false;

    std::error_code size_error;
    const auto bytes = fs::file_size(path, size_error);
    PercentageJobTracer job("Reading " + fs::path(path).filename().string(),
                            size_error ? 0 : int64_t(bytes), "bytes");
    GrdeclReader reader;
    GrdeclDeck deck;
    if (!reader.read_file(path, deck)) return args.fail(reader.error().text());
    // A simulation deck is remembered, so that a coarse copy of the grid can be written as one.
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension) c = char(std::toupper((unsigned char)c));
    const std::string source =
        extension == ".DATA" ? fs::absolute(path, size_error).lexically_normal().string() : "";
    return add_imported_grid(args, name, path, deck, units, source);
}

bool GrdeclFileVerbs::import_egrid(const Command& command) {
    GridVerbArgs args(command.verb, {"name", "file", "init", "zonation", "units"});
    std::string name, path;
    bool units = true;
    if (!args.parse(command) || !import_options(args, name, path, units)) return false;
    const CommandOptions& o = args.options();
    // Without "init", the INIT file beside the grid file, when there is one.
    std::string init = o.text("init");
    if (!o.has("init")) {
        std::error_code ec;
        for (const char* extension : {".INIT", ".init"}) {
            const fs::path beside = fs::path(path).replace_extension(extension);
            if (fs::is_regular_file(beside, ec)) {
                init = beside.string();
                break;
            }
        }
    }
    std::error_code size_error;
    uint64_t bytes = fs::file_size(path, size_error);
    if (!init.empty()) bytes += fs::file_size(init, size_error);
    PercentageJobTracer job("Reading " + fs::path(path).filename().string(),
                            size_error ? 0 : int64_t(bytes), "bytes");
    EgridReader reader;
    GrdeclDeck deck;
    if (!reader.read(path, init, deck)) return args.fail(reader.error());
    if (!init.empty()) path += " and " + init;
    return add_imported_grid(args, name, path, deck, units);
}

bool GrdeclFileVerbs::export_grdecl(const Command& command) {
    GridVerbArgs args(command.verb, {"file", "zonation", "keywords", "geometry"});
    if (!args.parse(command)) return false;
    SGrid* grid = args.target_grid(command);
    std::string path;
    bool geometry = true;
    if (!grid || !args.options().require_text("file", path) ||
        !args.options().get_bool("geometry", geometry, true))
        return false;
    const SGridActivityModel* model = grid->sgrid_activity_model();
    const bool with_zonation = args.options().has("zonation");
    if (with_zonation && !model) return args.fail(grid->name() + " has no stratigraphic units");
    const std::string zpath = args.options().text("zonation");
    std::error_code ec;
    if (with_zonation && fs::weakly_canonical(path, ec) == fs::weakly_canonical(zpath, ec))
        return args.fail("the grid and the zonation would both be written to " + path);

    if (!writable(args, {path, zpath})) return false;

    std::vector<std::string> skipped;
    GrdeclDeck deck;
    if (!export_deck(args, *grid, deck, skipped)) return false;
    PercentageJobTracer job("Writing " + fs::path(path).filename().string(),
                            int64_t(deck.value_count()), "values");
    GrdeclWriter writer;
    writer.set_geometry(geometry);
    std::string text;
    if (!writer.write_text(deck, text)) return args.fail(writer.error());
    // Both files or neither: each is complete on disk before either replaces its old file.
    AtomicFile grid_file(path), zonation_file(zpath);
    if (!grid_file.write(text)) return args.fail(grid_file.error());
    if (with_zonation && !zonation_file.write(ZonationWriter::text(model->layers())))
        return args.fail(zonation_file.error());
    if (!grid_file.commit()) return args.fail(grid_file.error());
    if (with_zonation && !zonation_file.commit()) return args.fail(zonation_file.error());
    report_export(command.verb, *grid, path, deck, skipped, geometry);
    return true;
}

bool GrdeclFileVerbs::export_egrid(const Command& command) {
    GridVerbArgs args(command.verb, {"file", "init", "keywords", "precision", "length_unit"});
    if (!args.parse(command)) return false;
    SGrid* grid = args.target_grid(command);
    std::string path, unit;
    if (!grid || !args.options().require_text("file", path) || !length_unit(args, *grid, unit))
        return false;
    const std::string precision = args.options().text("precision", "single");
    if (precision != "single" && precision != "double")
        return args.fail("option \"precision\" must be single or double");
    // The INIT file goes beside the grid file unless told otherwise, also without cell keywords:
    // an older INIT left there would be read with the new grid.
    std::string init = args.options().text("init");
    if (!args.options().has("init")) init = fs::path(path).replace_extension(".INIT").string();
    std::error_code ec;
    if (!init.empty() && fs::weakly_canonical(path, ec) == fs::weakly_canonical(init, ec))
        return args.fail("the grid and its INIT arrays would both be written to " + path);
    if (!writable(args, {path, init})) return false;
    std::vector<std::string> skipped;
    GrdeclDeck deck;
    if (!export_deck(args, *grid, deck, skipped)) return false;
    // The simulator converts the lengths from the grid file's unit to its deck's, taking
    // METRES when the file names none: a grid in feet must say so.
    if (deck.map.grid_unit.empty() && !unit.empty()) deck.map.grid_unit = {unit};
    if (deck.map.grid_unit.empty())
        Logger::warning(
            "%1: the length unit of %2 is not known; GRIDUNIT METRES is written "
            "(option length_unit names another)\n",
            command.verb, grid->name());
    PercentageJobTracer job("Writing " + fs::path(path).filename().string(),
                            int64_t(deck.value_count()), "values");
    EgridWriter writer;
    if (!writer.write_files(path, init, deck, precision == "double"))
        return args.fail(writer.error());
    for (const std::string& warning : writer.warnings())
        Logger::warning("%1: %2\n", command.verb, warning);
    report_export(command.verb, *grid, init.empty() ? path : path + " and " + init, deck, skipped);
    return true;
}

}  // namespace Orvane
