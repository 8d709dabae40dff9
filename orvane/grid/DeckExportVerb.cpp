/*
 * Writes a simulation deck for a coarse grid from the fine deck that the grid descends from. The
 * run takes the deck's path and the shared planes from the grid's lineage, checks that the deck
 * still has the cells those planes describe, and builds the coarse cell keywords. The EDIT
 * keywords are then split off and converted to the deck's units, and the deck writer combines them
 * with the scanned deck. Both output texts are complete before either file object is created, so
 * an error up to that point writes nothing.
 */
#include "DeckExportVerb.h"

#include <algorithm>
#include <filesystem>

#include "AtomicFile.h"
#include "CoarseDeckWriter.h"
#include "DataDeckScanner.h"
#include "DeckCellMap.h"
#include "GrdeclExportKeywords.h"
#include "GrdeclKeywords.h"
#include "GrdeclReader.h"
#include "GrdeclWriter.h"
#include "GridVerbArgs.h"
#include "Logger.h"
#include "PercentageJobTracer.h"
#include "SGridDeckConverter.h"

namespace Orvane {

namespace fs = std::filesystem;

namespace {

// One barrel (5.614583 cubic feet, 42 US gallons of 231 cubic inches).
constexpr double kCubicFeetPerBarrel = 42.0 * 231.0 / 1728.0;

// A transmissibility of 1 mD times one length unit of the grid (k A / L), in the deck's unit of
// transmissibility, from the SI definitions of the units: cP.m3/day/bar (lengths in metres),
// cP.rb/day/psi (feet), cP.cc/hr/atm (centimetres).
double darcy_constant(const std::vector<DeckKeyword>& keywords) {
    constexpr double millidarcy = 9.869233e-16, centipoise = 1e-3;  // m2, Pa.s
    constexpr double day = 86400, hour = 3600, bar = 1e5, atm = 101325, psi = 6894.757293168;
    constexpr double foot = 0.3048, barrel = kCubicFeetPerBarrel * foot * foot * foot;
    const auto has = [&](const char* name) {
        return std::any_of(keywords.begin(), keywords.end(), [&](const DeckKeyword& k) {
            return k.section == "RUNSPEC" && k.name == name;
        });
    };
    // In SI a transmissibility over viscosity is in m3 per second per pascal. Multiplying by the
    // seconds and pascals of the deck's units and dividing by its volume unit gives about 0.001127
    // here, 3.6 for LAB and 0.008527 for the metric default.
    if (has("FIELD")) return millidarcy * foot / centipoise * day * psi / barrel;
    if (has("LAB")) return millidarcy * 0.01 / centipoise * hour * atm / 1e-6;
    return millidarcy / centipoise * day * bar;
}

}  // namespace

bool DeckExportVerb::run(const Command& command) {
    GridVerbArgs args(command.verb, {"file", "keywords"});
    if (!args.parse(command)) return false;
    SGrid* grid = args.target_grid(command);
    std::string path;
    if (!grid || !args.options().require_text("file", path)) return false;
    std::string deck_path;
    GridPlanes planes;
    if (!CellLineage::source_deck(*grid, deck_path, planes))
        return args.fail(grid->name() +
                         " was not made from a grid read from a simulation deck (a .DATA file "
                         "given to import_grdecl)");
    DeckCellMap map;
    std::string problem;
    if (!map.build(planes, problem))
        return args.fail(grid->name() + " cannot hold the cells of " + deck_path + ": " + problem);

    PercentageJobTracer job("Writing " + fs::path(path).filename().string(), 0, "values");
    GrdeclReader reader;
    GrdeclDeck fine;
    if (!reader.read_file(deck_path, fine)) return args.fail(reader.error().text());
    // The planes come with the grid, but the deck is read again now. If the file has changed to
    // other dimensions since, the map would pair its cells with the wrong coarse ones.
    if (fine.ni != map.fine_cells(0) || fine.nj != map.fine_cells(1) ||
        fine.nk != map.fine_cells(2))
        return args.fail(deck_path + " now holds " + std::to_string(fine.ni) + " x " +
                         std::to_string(fine.nj) + " x " + std::to_string(fine.nk) +
                         " cells, not the grid " + grid->name() + " was made from");

    // The coarse grid and its cell keywords; those of EDIT apart.
    std::vector<std::string> skipped;
    GrdeclDeck coarse;
    if (args.options().has("keywords")) {
        std::vector<GrdeclExportKeywords::Choice> choices;
        coarse = SGridDeckConverter::geometry_deck(*grid);
        // An empty activity array stands for all cells active. It is written out as ones here
        // because the deck writer is later given this array as the coarse activity.
        if (coarse.actnum.empty()) coarse.actnum.assign(coarse.cell_count(), 1);
        if (!GrdeclExportKeywords::parse(args.options().text("keywords"), choices, problem) ||
            !GrdeclExportKeywords::fill(*grid, choices, coarse, problem))
            return args.fail("option \"keywords\": " + problem);
    } else {
        coarse = SGridDeckConverter::to_deck(*grid, skipped);
    }
    DataDeckScanner scanner;
    std::vector<DeckKeyword> keywords;
    if (!scanner.scan(deck_path, keywords)) return args.fail(scanner.error());
    GrdeclDeck edit;
    edit.ni = coarse.ni, edit.nj = coarse.nj, edit.nk = coarse.nk;
    // Moves the EDIT keywords out of the coarse deck, so that they are not written into the grid
    // file as well. The iterator advances in one branch only, because erase already returns the
    // element after the removed one.
    for (auto it = coarse.real_keywords.begin(); it != coarse.real_keywords.end();)
        if (is_edit_keyword(it->first)) {
            edit.real_keywords.push_back(std::move(*it));
            it = coarse.real_keywords.erase(it);
        } else {
            ++it;
        }
    // The grid's pore volumes are in its length unit cubed; a field-unit deck reads PORV in
    // reservoir barrels.
    const bool field_units = std::any_of(
        keywords.begin(), keywords.end(),
        [](const DeckKeyword& k) { return k.section == "RUNSPEC" && k.name == "FIELD"; });
    // Transmissibilities are k A / L in millidarcy times the grid's length unit.
    const double darcy = darcy_constant(keywords);
    // PORV is a volume and the other names are transmissibilities, so each kind has its own
    // factor. With FIELD, 5614.583 cubic feet of PORV become 1000 barrels; without it PORV stays
    // as it is.
    for (auto& [name, values] : edit.real_keywords)
        if (name == "PORV" && field_units)
            for (double& v : values) v /= kCubicFeetPerBarrel;
        else if (name != "PORV")
            for (double& v : values) v *= darcy;
    CoarseDeckWriter::Input in;
    // Collected after the EDIT keywords were taken out, so the set names just the keywords that go
    // into the grid file.
    for (const auto& [name, values] : coarse.real_keywords) in.grid_keywords.insert(name);
    for (const auto& [name, values] : coarse.int_keywords) in.grid_keywords.insert(name);
    GrdeclWriter writer;
    std::string grid_text;
    if (!writer.write_text(coarse, grid_text)) return args.fail(writer.error());
    // The edit deck was given dimensions and keywords but no geometry. The switch therefore has to
    // come after the grid text is written and before the EDIT text.
    writer.set_geometry(false);
    if (!edit.real_keywords.empty() && !writer.write_text(edit, in.edit_text))
        return args.fail(writer.error());

    // For out/X.DATA this is out/X_GRID.GRDECL. The deck includes it by file name alone, as both
    // lie in the same folder.
    const fs::path grid_path =
        fs::path(path).parent_path() / (fs::path(path).stem().string() + "_GRID.GRDECL");
    // The input points to locals of this function, so these three must stay alive and unchanged
    // until the write call returns.
    in.keywords = &keywords;
    in.fine = &fine;
    in.map = &map;
    in.coarse_actnum = coarse.actnum;
    in.grid_include = grid_path.filename().string();
    CoarseDeckWriter deck_writer;
    std::string deck_text;
    if (!deck_writer.write(in, deck_text)) return args.fail(deck_writer.error());

    // Both files or neither.
    AtomicFile deck_file(path), grid_file(grid_path.string());
    // Both writes come before the first commit, so a failed write returns with nothing committed.
    // The grid file is committed ahead of the deck, so the deck's include file is in place when
    // the deck appears.
    if (!grid_file.write(grid_text)) return args.fail(grid_file.error());
    if (!deck_file.write(deck_text)) return args.fail(deck_file.error());
    if (!grid_file.commit()) return args.fail(grid_file.error());
    if (!deck_file.commit()) return args.fail(deck_file.error());
    grid->set_exported_deck(path);

    // Only the conversion without the keywords option fills this list; with an explicit choice of
    // keywords it stays empty.
    for (const std::string& name : skipped)
        Logger::warning(
            "%1: the property %2 is not a cell keyword of the file and was not written\n",
            command.verb, name);
    for (const std::string& w : deck_writer.warnings())
        Logger::warning("%1: %2\n", command.verb, w);
    for (const std::string& n : deck_writer.notes()) Logger::info("%1: %2\n", command.verb, n);
    Logger::info("%1: wrote %2 as %3 (%4 x %5 x %6 cells, from %7) and its grid as %8\n",
                 command.verb, grid->name(), path, coarse.ni, coarse.nj, coarse.nk, deck_path,
                 grid_path.string());
    return true;
}

}  // namespace Orvane
