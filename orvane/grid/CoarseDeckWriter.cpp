#include "CoarseDeckWriter.h"

#include <algorithm>
#include <map>

#include "CompletionMerger.h"
#include "DeckRecords.h"
#include "GrdeclKeywords.h"
#include "GrdeclWriter.h"

namespace Orvane {

namespace {

// Keywords that work on boxes of cells or copy between cell arrays.
const std::set<std::string> box_keywords = {"BOX",     "ENDBOX",   "EQUALS",   "COPY",
                                            "ADD",     "MULTIPLY", "MINVALUE", "MAXVALUE",
                                            "COPYBOX", "MULTIREG", "ADDREG",   "EQUALREG"};
// The GRID keywords the coarse grid file replaces.
const std::set<std::string> grid_data = {
    "SPECGRID", "DIMENS", "COORD", "ZCORN", "ACTNUM", "MAPAXES", "MAPUNITS", "GRIDUNIT", "GDORIENT",
    "COORDSYS", "DX",     "DY",    "DZ",    "TOPS",   "DXV",     "DYV",      "DZV",      "DEPTHZ"};
// GRID keywords about the whole grid or the output, which hold for the coarse grid as well.
const std::set<std::string> grid_options = {"INIT",     "NOECHO", "ECHO",    "GRIDFILE", "NEWTRAN",
                                            "OLDTRAN",  "NOGGF",  "MINPV",   "PINCH",    "NONNC",
                                            "GRIDOPTS", "NOCASC", "MINPVFIL"};
// Schedule keywords whose records may name cells: the items (0-based) that do. Given, they
// refer to fine cells that no longer exist.
const std::map<std::string, std::vector<size_t>> schedule_cells = {{"WELOPEN", {2, 3, 4}},
                                                                   {"WPIMULT", {2, 3, 4}},
                                                                   {"CECON", {1, 2, 3, 4}},
                                                                   {"COMPLUMP", {1, 2, 3, 4}},
                                                                   {"COMPIMB", {1, 2, 3, 4}}};
// Keywords for local grids and segments, whose cells the coarse deck cannot follow.
const std::set<std::string> never_mapped = {
    "COMPSEGS", "COMPDATL", "COMPDATM", "WELSPECL", "CARFIN",   "REFINE", "LGR",
    "NNC",      "EDITNNC",  "FAULTS",   "THPRES",   "COMPTRAJ", "WELTRAJ"};

bool is_cell_array(const std::string& name) {
    return grdecl_keyword_type(name) != GrdeclKeywordType::Unknown;
}

// data() ends each line with a newline, so blocks can be appended one after another without a
// separator.
std::string block(const DeckKeyword& k) {
    return k.name + "\n" + k.data();
}

}  // namespace

// Returns false so that callers can write return refuse(...). write() stops at the first false, so
// error_ holds a single message, placed at the keyword's own line; the per-record checks build
// their message themselves to give the record's line instead.
bool CoarseDeckWriter::refuse(const DeckKeyword& k, const std::string& why) {
    error_ = k.where() + ": " + k.name + " " + why;
    return false;
}

// Sorts a keyword of the GRID section into one of three outcomes: options are copied, cell data
// and box operations are dropped because the included grid file stands in for them, and the rest
// is refused. A dropped keyword still returns true, since only a refusal ends the run.
bool CoarseDeckWriter::grid_keyword(const DeckKeyword& k, std::string& out) {
    if (grid_options.count(k.name)) {
        out += block(k);
        return true;
    }
    if (grid_data.count(k.name) || box_keywords.count(k.name)) return true;
    if (is_cell_array(k.name)) {
        // Remembers arrays the coarse grid file does not supply, for the warning at the end of
        // write(). Geometry keywords and box operations have returned above, so they are not
        // listed there.
        if (!in_->grid_keywords.count(k.name)) dropped_arrays_.insert(k.name);
        return true;
    }
    return refuse(k,
                  "in the GRID section names fine cells or faults that the coarse grid does "
                  "not carry");
}

// The last resort of write() for keywords no other branch took: copies the keyword unless it
// carries values for cells or one of its records names a cell.
bool CoarseDeckWriter::checked_keyword(const DeckKeyword& k, std::string& out) {
    if (is_cell_array(k.name) || box_keywords.count(k.name) || never_mapped.count(k.name))
        return refuse(k, "gives values to fine cells, which the coarse deck cannot carry");
    const auto cells = schedule_cells.find(k.name);
    if (cells != schedule_cells.end()) {
        DeckRecords records;
        std::string problem;
        if (!records.parse(k.data(), k.line + 1, 0, problem)) return refuse(k, problem);
        // One record with a cell item is enough to refuse the whole keyword. For WELOPEN, a record
        // with just a well and a status leaves items 2 to 4 out and passes, while one that goes on
        // with 4 5 2 gives item 2 and is refused.
        for (const DeckRecords::Record& r : records.records())
            for (size_t item : cells->second)
                if (r.given(item)) {
                    error_ = k.file + ":" + std::to_string(r.line) + ": " + k.name +
                             " names a fine cell, which the coarse deck cannot carry";
                    return false;
                }
    }
    out += block(k);
    return true;
}

// The first letter decides: B vectors have the cell in items 0 to 2, C vectors have a well in item
// 0 and the cell in items 1 to 3, and L vectors are refused. Other names are copied without
// parsing.
bool CoarseDeckWriter::summary_keyword(const DeckKeyword& k, std::string& out) {
    const bool cell = k.name[0] == 'B', connection = k.name[0] == 'C';
    if (k.name[0] == 'L')
        return refuse(k, "reports local grid cells, which the coarse deck has not");
    if (!cell && !connection) {
        out += block(k);
        return true;
    }
    DeckRecords records;
    std::string problem;
    // Data starts on the line below the keyword, hence line + 1: the line numbers of the records
    // then match the deck file in error messages.
    if (!records.parse(k.data(), k.line + 1, 0, problem)) return refuse(k, problem);
    const DeckCellMap& map = *in_->map;
    const size_t first = connection ? 1 : 0;
    // Local to one keyword, so the same coarse cell may still be reported by different vectors.
    // The well is part of the compared text, so two wells in one coarse cell both stay.
    std::set<std::string> seen;
    out += k.name + "\n";
    for (DeckRecords::Record r : records.records()) {
        int ijk[3];
        bool given = true;
        // Stops reading at the first item that is not a whole number, which leaves the rest of ijk
        // unset. The range check below therefore tests given before it looks at ijk.
        for (size_t a = 0; a < 3; ++a) given = given && r.integer(first + a, ijk[a]);
        // A connection vector without a cell reports every connection of the well.
        if (connection && !r.given(first) && !r.given(first + 1) && !r.given(first + 2)) {
            out += DeckRecords::text(r) + "\n";
            continue;
        }
        for (int a = 0; a < 3 && given; ++a) given = ijk[a] >= 1 && ijk[a] <= map.fine_cells(a);
        if (!given) {
            error_ = k.file + ":" + std::to_string(r.line) + ": " + k.name +
                     " names no cell of the deck's grid";
            return false;
        }
        // Deck indices count from 1 and the map's from 0. If the map puts three fine columns in
        // each coarse one, I = 5 becomes 4, falls in coarse column 1 and is written as 2; I = 4
        // and I = 6 give the same record, which is then written once.
        for (size_t a = 0; a < 3; ++a)
            r.items[first + a] = {std::to_string(map.coarse_of(int(a), ijk[a] - 1) + 1), false,
                                  false};
        const std::string text = DeckRecords::text(r);
        if (seen.insert(text).second)
            out += text + "\n";
        else
            ++merged_vectors_;
    }
    out += "/\n";
    return true;
}

bool CoarseDeckWriter::well_heads(const DeckKeyword& k, std::string& out,
                                  CompletionMerger& merger) {
    DeckRecords records;
    std::string problem;
    if (!records.parse(k.data(), k.line + 1, 0, problem)) return refuse(k, problem);
    const DeckCellMap& map = *in_->map;
    out += k.name + "\n";
    for (DeckRecords::Record r : records.records()) {
        int i = 0, j = 0;
        if (r.items.empty() || !r.integer(2, i) || !r.integer(3, j) || i < 1 || j < 1 ||
            i > map.fine_cells(0) || j > map.fine_cells(1)) {
            error_ = k.file + ":" + std::to_string(r.line) + ": " + k.name +
                     " gives a well head outside the deck's grid";
            return false;
        }
        // Must get the fine position, before items 2 and 3 are overwritten: merge() looks up fine
        // cells with it, and a coarse index there would pick the wrong column.
        merger.set_head(r.items[0].text, i - 1, j - 1);
        r.items[2] = {std::to_string(map.coarse_of(0, i - 1) + 1), false, false};
        r.items[3] = {std::to_string(map.coarse_of(1, j - 1) + 1), false, false};
        out += DeckRecords::text(r) + "\n";
    }
    out += "/\n";
    return true;
}

// Builds the text of all region arrays at once. It first collects the names the REGIONS section
// touches, then upscales the values the fine deck holds for them. Those values are read from the
// fine deck rather than from the keywords, so box operations are not replayed here.
std::string CoarseDeckWriter::regions_text(const std::vector<DeckKeyword>& keywords) const {
    const GrdeclDeck& fine = *in_->fine;
    const DeckCellMap& map = *in_->map;
    // The region arrays the section defines, by name or as the target of an operation.
    std::set<std::string> names;
    for (const DeckKeyword& k : keywords) {
        if (k.section != "REGIONS") continue;
        if (fine.int_keyword(k.name)) names.insert(k.name);
        if (box_keywords.count(k.name)) {
            DeckRecords records;
            std::string problem;
            if (records.parse(k.data(), k.line + 1, 0, problem))
                for (const DeckRecords::Record& r : records.records())
                    for (const DeckRecords::Item& item : r.items)
                        if (fine.int_keyword(item.text)) names.insert(item.text);
        }
    }
    GrdeclDeck coarse;
    coarse.ni = map.coarse_cells(0);
    coarse.nj = map.coarse_cells(1);
    coarse.nk = map.coarse_cells(2);
    // Goes through the fine deck's arrays rather than the collected names, so the output keeps
    // their order there.
    for (const auto& [name, values] : fine.int_keywords) {
        if (!names.count(name)) continue;
        // Per coarse cell, how many active fine cells hold each code (all cells when none is
        // active, so that an inactive coarse cell still gets a valid code).
        std::vector<std::map<int, size_t>> counts(map.coarse_cell_count()), all(counts.size());
        for (int k = 0; k < fine.nk; ++k)
            for (int j = 0; j < fine.nj; ++j)
                for (int i = 0; i < fine.ni; ++i) {
                    const size_t f =
                        size_t(i) + size_t(fine.ni) * (size_t(j) + size_t(fine.nj) * size_t(k));
                    const size_t c = map.coarse_cell(i, j, k);
                    ++all[c][values[f]];
                    if (fine.actnum.empty() || fine.actnum[f]) ++counts[c][values[f]];
                }
        std::vector<int> codes(counts.size());
        // Needs at least one fine cell in each coarse cell, or both tallies are empty and there is
        // no element to take a code from. With active fine cells holding code 1 twice and code 4
        // three times, the result is 4; with codes 2 and 5 three times each, it is 2.
        for (size_t c = 0; c < counts.size(); ++c) {
            const auto& n = counts[c].empty() ? all[c] : counts[c];
            // Ascending codes: the first of the largest count is the smallest code among equals.
            codes[c] = std::max_element(n.begin(), n.end(), [](const auto& a, const auto& b) {
                           return a.second < b.second;
                       })->first;
        }
        coarse.int_keywords.emplace_back(name, std::move(codes));
    }
    GrdeclWriter writer;
    // The coarse deck built here has only its dimensions and integer arrays filled in; the
    // geometry comes with the grid file included under GRID.
    writer.set_geometry(false);
    std::string text;
    writer.write_text(coarse, text);
    return text;
}

// Clears the results of an earlier call first, so one writer can serve several decks. in_ points
// to the caller's Input, which the helpers read during this call. On failure the caller's text is
// left as it was.
bool CoarseDeckWriter::write(const Input& in, std::string& text) {
    in_ = &in;
    error_.clear();
    warnings_.clear();
    notes_.clear();
    dropped_arrays_.clear();
    merged_vectors_ = 0;
    const std::vector<DeckKeyword>& keywords = *in.keywords;
    const DeckCellMap& map = *in.map;
    // Shared by every WELSPECS and COMPDAT of the deck: the heads given by one keyword serve later
    // ones, and the counts reported at the end cover them all.
    CompletionMerger merger(*in.fine, map, in.coarse_actnum);
    // Decides where edit_text goes. With an EDIT section it replaces that section's content;
    // without one, a new EDIT section is put just ahead of PROPS, since sections have a fixed
    // order.
    const bool has_edit = std::any_of(keywords.begin(), keywords.end(),
                                      [](const DeckKeyword& k) { return k.name == "EDIT"; });
    std::string out;
    for (const DeckKeyword& k : keywords) {
        if (k.name == "DIMENS" && k.section == "RUNSPEC") {
            out += "DIMENS\n " + std::to_string(map.coarse_cells(0)) + " " +
                   std::to_string(map.coarse_cells(1)) + " " + std::to_string(map.coarse_cells(2)) +
                   " /\n";
        } else if (k.name == "GRID") {
            // The scanner gives a section keyword its own name as section, so GRID, EDIT, REGIONS
            // and SUMMARY are told apart by name from the content of their sections. Without this
            // branch ahead of the next, GRID itself would go to grid_keyword().
            out += "GRID\nINCLUDE\n '" + in.grid_include + "' /\n";
        } else if (k.section == "GRID") {
            if (!grid_keyword(k, out)) return false;
        } else if (k.name == "EDIT" || (k.name == "PROPS" && !has_edit && !in.edit_text.empty())) {
            out += "EDIT\n" + in.edit_text;
            // PROPS itself still has to be written after the inserted EDIT section, as this branch
            // has taken it.
            if (k.name == "PROPS") out += block(k);
        } else if (k.section == "EDIT") {
            return refuse(k,
                          "in the EDIT section changes fine cells, which the coarse deck "
                          "cannot carry");
        } else if (k.name == "REGIONS") {
            out += "REGIONS\n" + regions_text(keywords);
        } else if (k.section == "REGIONS" &&
                   (is_cell_array(k.name) || box_keywords.count(k.name))) {
            // The region arrays were written upscaled with the section keyword.
            if (!in.fine->int_keyword(k.name) && !box_keywords.count(k.name))
                return refuse(k, "is not a region array of whole numbers");
        } else if (k.section == "SUMMARY" && k.name != "SUMMARY") {
            if (!summary_keyword(k, out)) return false;
        } else if (k.name == "WELSPECS") {
            if (!well_heads(k, out, merger)) return false;
        } else if (k.name == "COMPDAT") {
            // COMPDAT is rebuilt from merged records, not copied. If all its completions lie in
            // inactive fine cells, lines stays empty and the keyword is written with just its
            // closing slash.
            DeckRecords records;
            std::string problem;
            std::vector<std::string> lines;
            if (!records.parse(k.data(), k.line + 1, 0, problem)) return refuse(k, problem);
            if (!merger.merge(records.records(), k.file, lines, problem)) {
                error_ = problem;
                return false;
            }
            out += "COMPDAT\n";
            for (const std::string& line : lines) out += line + "\n";
            out += "/\n";
        } else if (DataDeckScanner::is_section(k.name) || k.section == "RUNSPEC") {
            // RUNSPEC content passes without the cell checks; DIMENS, which does depend on the
            // grid size, was taken by the first branch.
            out += block(k);
        } else if (!checked_keyword(k, out)) {
            return false;
        }
    }
    // The scanner stops at END without storing it, so it is added back here.
    out += "END\n";

    if (!dropped_arrays_.empty()) {
        std::string names;
        for (const std::string& n : dropped_arrays_) names += " " + n;
        warnings_.push_back("the coarse grid file holds no" + names +
                            " of the fine deck: the simulator takes its defaults");
    }
    if (merged_vectors_ > 0)
        notes_.push_back(std::to_string(merged_vectors_) +
                         " summary cells fell in coarse cells already reported, and are reported "
                         "once");
    std::string shared;
    size_t shared_cells = 0;
    std::set<std::string> sharing;
    for (const auto& [cell, wells] : merger.wells_by_cell()) {
        if (wells.size() < 2) continue;
        ++shared_cells;
        sharing.insert(wells.begin(), wells.end());
        // Names the first five shared cells to keep the message short, while shared_cells and
        // sharing go on counting all of them.
        if (shared_cells <= 5) {
            const size_t ci = cell % size_t(map.coarse_cells(0));
            const size_t cj = cell / size_t(map.coarse_cells(0)) % size_t(map.coarse_cells(1));
            const size_t ck = cell / (size_t(map.coarse_cells(0)) * size_t(map.coarse_cells(1)));
            std::string names;
            for (const std::string& w : wells) names += (names.empty() ? "" : "+") + w;
            shared += (shared.empty() ? " (" : ", ") + names + " at " + std::to_string(ci + 1) +
                      " " + std::to_string(cj + 1) + " " + std::to_string(ck + 1);
        }
    }
    // The first entry in shared opened the parenthesis that is closed here.
    if (shared_cells > 0)
        warnings_.push_back(std::to_string(sharing.size()) + " wells share " +
                            std::to_string(shared_cells) + " coarse cells" + shared +
                            (shared_cells > 5 ? ", ...)" : ")") + "; they stay separate wells");
    // The first number includes completions in inactive fine cells. The second counts cells, so a
    // cell shared by two wells counts once.
    notes_.push_back(std::to_string(merger.fine_completions()) + " fine completions became " +
                     std::to_string(merger.wells_by_cell().size()) + " completed coarse cells");
    if (merger.inactive_fine() > 0)
        warnings_.push_back(std::to_string(merger.inactive_fine()) +
                            " completions in inactive fine cells were left out");
    // These completions are still written to the deck; the warning just tells of them.
    if (merger.inactive_coarse() > 0)
        warnings_.push_back(std::to_string(merger.inactive_coarse()) +
                            " coarse completions fall in inactive coarse cells");
    text = std::move(out);
    return true;
}

}  // namespace Orvane
