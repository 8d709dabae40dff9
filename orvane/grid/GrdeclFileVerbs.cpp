#include "GrdeclFileVerbs.h"

#include <filesystem>

#include "AtomicFile.h"
#include "DarezerLib.h"
#include "GrdeclReader.h"
#include "GrdeclWriter.h"
#include "GridFootprint.h"
#include "GridVerbArgs.h"
#include "Logger.h"
#include "SGridDeckConverter.h"
#include "ZonationReader.h"
#include "ZonationWriter.h"

namespace Orvane {

namespace fs = std::filesystem;

bool GrdeclFileVerbs::import_grdecl(const Command& command) {
    GridVerbArgs args(command.verb, {"name", "file", "zonation", "units"});
    if (!args.parse(command)) return false;
    const CommandOptions& o = args.options();
    std::string name, path;
    bool units = true;
    if (!args.new_name("name", name) || !o.require_text("file", path) ||
        !o.get_bool("units", units, true))
        return false;

    GrdeclReader reader;
    GrdeclDeck deck;
    if (!reader.read_file(path, deck)) return args.fail(reader.error().text());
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

    if (!GridFootprint::check(command.verb, "the grid " + name, uint64_t(deck.ni),
                              uint64_t(deck.nj), uint64_t(deck.nk),
                              deck.real_keywords.size() + deck.int_keywords.size(), 0))
        return false;
    std::unique_ptr<SGrid> grid = SGridDeckConverter::to_sgrid(name, deck);
    std::vector<LayerInfo> layers;
    for (const ZonationReader::Zone& zone : zones) {
        layers.emplace_back(zone.name, zone.count);
        layers.back().set_colour(zone.colour);
    }
    if (!layers.empty() && units)
        grid->set_activity_model(std::make_unique<SGridActivityModel>(layers));
    grid->set_zonation(std::move(layers));
    for (const std::string& warning : deck.warnings)
        Logger::warning("%1: %2\n", command.verb, warning);
    SGrid* added = DarezerLib::instance()->add(std::move(grid));
    if (!added) return false;
    Logger::info("%1: read %2 with %3 x %4 x %5 cells and %6 properties from %7\n", command.verb,
                 name, deck.ni, deck.nj, deck.nk, added->property_count(), path);
    return true;
}

bool GrdeclFileVerbs::export_grdecl(const Command& command) {
    GridVerbArgs args(command.verb, {"file", "zonation"});
    if (!args.parse(command)) return false;
    SGrid* grid = args.target_grid(command);
    std::string path;
    if (!grid || !args.options().require_text("file", path)) return false;
    const SGridActivityModel* model = grid->sgrid_activity_model();
    const bool with_zonation = args.options().has("zonation");
    if (with_zonation && !model) return args.fail(grid->name() + " has no stratigraphic units");
    const std::string zpath = args.options().text("zonation");
    std::error_code ec;
    if (with_zonation && fs::weakly_canonical(path, ec) == fs::weakly_canonical(zpath, ec))
        return args.fail("the grid and the zonation would both be written to " + path);

    std::vector<std::string> skipped;
    const GrdeclDeck deck = SGridDeckConverter::to_deck(*grid, skipped);
    GrdeclWriter writer;
    std::string text;
    if (!writer.write_text(deck, text)) return args.fail(writer.error());
    // Both files or neither: each is complete on disk before either replaces its old file.
    AtomicFile grid_file(path), zonation_file(zpath);
    if (!grid_file.write(text)) return args.fail(grid_file.error());
    if (with_zonation && !zonation_file.write(ZonationWriter::text(model->layers())))
        return args.fail(zonation_file.error());
    if (!grid_file.commit()) return args.fail(grid_file.error());
    if (with_zonation && !zonation_file.commit()) return args.fail(zonation_file.error());
    for (const std::string& name : skipped)
        Logger::warning(
            "%1: the property %2 is not a cell keyword of the file and was not written\n",
            command.verb, name);
    Logger::info("%1: wrote %2 to %3\n", command.verb, grid->name(), path);
    return true;
}

}  // namespace Orvane
