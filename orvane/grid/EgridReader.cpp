/*
 * Reads a corner-point grid from a binary grid file and, when a second path is given, cell
 * properties from an INIT file. Both go through the same file_ record by record: the type and
 * count in a record's header are checked first, and then its values are kept or passed over. The
 * grid has to come first, because its cell count and activity decide the size and placement of the
 * INIT arrays. A failure stores its message through fail(), while skipped records become warnings
 * in the deck.
 */
#include "EgridReader.h"

#include <cmath>
#include <limits>
#include <set>

#include "CellSample.h"
#include "GrdeclKeywords.h"
#include "InitHeader.h"
#include "PercentageJobTracer.h"

namespace Orvane {

namespace {

using Array = BinaryKeywordReader::Array;

// LOGI and CHAR records are left out, so they can never pass as cell arrays.
bool is_number_type(const std::string& type) {
    return type == "INTE" || type == "REAL" || type == "DOUB";
}

// The set holds each name once and in sorted order, so a record that occurs many times is listed
// once.
std::string joined(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

// Returns false so that a check can store its message and leave in one statement.
bool EgridReader::fail(const std::string& message) {
    error_ = message;
    return false;
}

void EgridReader::report_progress() const {
    // The size of a finished grid file is added to the position in the current one, so progress
    // does not fall back when the INIT file starts.
    if (PercentageJobTracer* job = PercentageJobTracer::current())
        job->set_progress(int64_t(done_before_ + file_.position()));
    PercentageJobTracer::check_current();
}

bool EgridReader::read(const std::string& egrid, const std::string& init, GrdeclDeck& out) {
    error_.clear();
    done_before_ = 0;
    // Filled locally and moved to `out` at the very end, so a failed read leaves the caller's deck
    // as it was. It is declared outside the try block so that the memory message can still give
    // the cell count.
    GrdeclDeck deck;
    try {
        if (!read_grid(egrid, deck)) return false;
        if (!init.empty() && !read_init(init, deck)) return false;
    } catch (const std::bad_alloc&) {
        return fail(egrid + ": not enough memory for the grid of " +
                    std::to_string(deck.cell_count()) + " cells");
    }
    out = std::move(deck);
    return true;
}

bool EgridReader::read_grid(const std::string& path, GrdeclDeck& deck) {
    if (!file_.open(path)) return fail(file_.error());
    Array a;
    bool have_head = false, ended = false;
    std::set<std::string> skipped;
    auto where = [&](const Array& x) {
        return path + ": the record " + x.name + " (at byte " + std::to_string(x.offset) + ")";
    };
    // The expected counts are computed from the deck's dimensions, which are known only after
    // GRIDHEAD. The check uses the header alone, so an array of the wrong size is refused before
    // its values are loaded.
    auto expect = [&](const Array& x, uint64_t count, bool text) -> bool {
        if (!have_head && !text) return fail(where(x) + " comes before GRIDHEAD");
        if ((text ? !x.is_text() : !is_number_type(x.type)) || x.count != count)
            return fail(where(x) + " holds " + std::to_string(x.count) + " values of type " +
                        x.type + ", " + std::to_string(count) + (text ? " texts" : " numbers") +
                        " expected");
        return true;
    };
    while (file_.next(a)) {
        const std::string& n = a.name;
        // False for everything after ENDGRID, so a later record with the name of a grid array
        // cannot replace the global one.
        bool keep = !ended;
        if (ended) {
            // After the global grid: its non-neighbour connections, local grids, ...
            if (n == "GRIDHEAD" || n == "LGR") {
                skipped.insert("local grids");
                break;
            }
            skipped.insert(n.starts_with("NNC") ? std::string("non-neighbour connections") : n);
        } else if (n == "GRIDHEAD") {
            if (have_head) {
                // A second grid head starts a local grid refinement.
                skipped.insert("local grids");
                break;
            }
            // Grid type, ni, nj and nk are read from the first four values below.
            if (a.type != "INTE" || a.count < 4)
                return fail(where(a) + " must hold at least 4 integers");
        } else if (n == "COORD") {
            if (!expect(a, uint64_t(deck.ni + 1) * uint64_t(deck.nj + 1) * 6, false)) return false;
        } else if (n == "ZCORN") {
            // One depth for each of the eight corners of a cell; neighbouring cells do not share
            // them, which is what lets a fault offset them.
            if (!expect(a, 8 * deck.cell_count(), false)) return false;
        } else if (n == "ACTNUM") {
            if (!expect(a, deck.cell_count(), false)) return false;
        } else if (n == "MAPAXES") {
            if (!is_number_type(a.type) || a.count != 6)
                return fail(where(a) + " must hold 6 numbers");
        } else if (n == "MAPUNITS" || n == "GRIDUNIT" || n == "GDORIENT") {
            if (!a.is_text()) return fail(where(a) + " must hold texts");
        } else if (n == "ENDGRID") {
            ended = true;
        } else if (n == "LGR") {
            skipped.insert("local grids");
            break;
        } else {
            keep = false;
            if (n != "FILEHEAD") skipped.insert(n);
        }
        // Called for unwanted records too, with `keep` false, because the loop must get past their
        // values to reach the next header.
        if (!file_.read_values(a, keep)) return fail(file_.error());
        report_progress();
        if (!keep) continue;
        if (n == "GRIDHEAD") {
            const std::vector<double>& h = a.numbers;
            if (h[0] != 1)
                return fail(where(a) + ": grid type " + std::to_string(int(h[0])) +
                            ", only corner-point grids (type 1) are read");
            if (h[1] < 1 || h[2] < 1 || h[3] < 1)
                return fail(where(a) + ": dimensions must be at least 1");
            // Multiplied as doubles, since three large dimensions could overflow an integer. The
            // limit is tested before the dimensions are stored, so the array sizes computed from
            // them later stay within it.
            const double cells = h[1] * h[2] * h[3];
            if (cells > double(max_cells_))
                return fail(where(a) + ": " + std::to_string(int(h[1])) + " x " +
                            std::to_string(int(h[2])) + " x " + std::to_string(int(h[3])) +
                            " cells are more than the " + std::to_string(max_cells_) +
                            " this reader accepts");
            deck.ni = int(h[1]), deck.nj = int(h[2]), deck.nk = int(h[3]);
            have_head = true;
        } else if (n == "COORD" || n == "ZCORN") {
            for (size_t i = 0; i < a.numbers.size(); ++i)
                if (!std::isfinite(a.numbers[i]))
                    return fail(where(a) + ": value " + std::to_string(i + 1) +
                                " is not a finite number");
            (n == "COORD" ? deck.coord : deck.zcorn) = std::move(a.numbers);
        } else if (n == "ACTNUM") {
            deck.actnum.reserve(a.numbers.size());
            for (size_t c = 0; c < a.numbers.size(); ++c) {
                // Numbers of every type arrive as doubles, so a fraction such as 0.5 is caught
                // here before the cast to int would turn it into 0.
                const double v = a.numbers[c];
                if (v != 0 && v != 1)
                    return fail(where(a) + ": " + std::to_string(int64_t(v)) + " in cell " +
                                cell_ijk(deck.ni, deck.nj, c) + " is neither 0 nor 1");
                deck.actnum.push_back(int(v));
            }
        } else if (n == "MAPAXES") {
            for (double v : a.numbers)
                if (!std::isfinite(v)) return fail(where(a) + ": a value is not a finite number");
            deck.map.map_axes = std::move(a.numbers);
        } else if (n == "MAPUNITS") {
            deck.map.map_units = a.texts.empty() ? std::string() : a.texts[0];
        } else if (n == "GRIDUNIT" || n == "GDORIENT") {
            // Empty texts at the end are dropped, while one between two others keeps its place:
            // "METRES", "" becomes just "METRES".
            std::vector<std::string>& texts =
                n == "GRIDUNIT" ? deck.map.grid_unit : deck.map.orientation;
            texts = std::move(a.texts);
            while (!texts.empty() && texts.back().empty()) texts.pop_back();
        }
    }
    // The loop ends alike at the end of the file and on a read error, and only the error text
    // tells them apart. Tested first, so that a read error is not reported as a missing record.
    if (!file_.error().empty()) return fail(file_.error());
    if (!have_head) return fail(path + ": no GRIDHEAD: not a grid file");
    if (deck.coord.empty()) return fail(path + ": no COORD");
    if (deck.zcorn.empty()) return fail(path + ": no ZCORN");
    // Every complete grid file closes its grid; without it the file was cut short, maybe before
    // the activity.
    if (!ended) return fail(path + ": no ENDGRID after the grid: the file is incomplete");
    if (!skipped.empty()) deck.warnings.push_back(path + ": skipped " + joined(skipped));
    // From here on, progress in the INIT file counts on top of the whole grid file.
    done_before_ += file_.size();
    return true;
}

bool EgridReader::read_init(const std::string& path, GrdeclDeck& deck) {
    if (!file_.open(path)) return fail(file_.error());
    const uint64_t cells = deck.cell_count();
    // Activity 1 0 1 1 gives 0 2 3. Without an ACTNUM all cells are active and each index maps to
    // itself.
    std::vector<size_t> active;  // cell of each active index
    for (size_t c = 0; c < cells; ++c)
        if (deck.actnum.empty() || deck.actnum[c]) active.push_back(c);
    std::set<std::string> skipped, seen;
    bool have_head = false;
    Array a;
    while (file_.next(a)) {
        // Only the first INTEHEAD is compared with the grid, and at once, so a file of another
        // grid is refused before the arrays that follow are loaded.
        if (a.name == "INTEHEAD" && !have_head) {
            if (!file_.read_values(a)) return fail(file_.error());
            if (!check_init_head(path, a, deck, active.size())) return false;
            have_head = true;
            continue;
        }
        const GrdeclKeywordType type = grdecl_keyword_type(a.name);
        // An array may hold a value for each cell or for the active cells only. Any other size
        // under a known keyword is an error and not a warning, because it shows that the two files
        // do not belong together.
        const bool sized = a.count == cells || a.count == active.size();
        if (type != GrdeclKeywordType::Unknown && is_number_type(a.type) && !sized)
            return fail(path + ": the record " + a.name + " (at byte " + std::to_string(a.offset) +
                        ") holds " + std::to_string(a.count) + " values, the grid has " +
                        std::to_string(cells) + " cells and " + std::to_string(active.size()) +
                        " active ones: the INIT file belongs to another grid");
        // Besides fitting, a kept array must be the first of its name; a repeated one is skipped
        // with a warning. A real keyword accepts any number type, so whole numbers are fine there.
        const bool fits = is_number_type(a.type) && sized;
        // Integer keywords must come as integers to read back the same.
        const bool keep = type != GrdeclKeywordType::Unknown && fits && !seen.count(a.name) &&
                          (type == GrdeclKeywordType::Real || a.type == "INTE");
        if (type != GrdeclKeywordType::Unknown && !keep)
            deck.warnings.push_back(path + ": " + a.name + " (" + std::to_string(a.count) + " " +
                                    a.type + " values, at byte " + std::to_string(a.offset) +
                                    ") is not a cell array of this grid and was skipped");
        if (!file_.read_values(a, keep)) return fail(file_.error());
        report_progress();
        if (!keep) {
            // The run's options and settings say nothing of the cells.
            const bool run_header = a.name == "LOGIHEAD" || a.name == "DOUBHEAD";
            if (type == GrdeclKeywordType::Unknown && !run_header) skipped.insert(a.name);
            continue;
        }
        seen.insert(a.name);
        const bool per_active = a.count != cells;
        // With activity 1 0 1 1, the values 7 8 9 of an active-only array go to cells 0, 2 and 3.
        auto cell_of = [&](size_t i) { return per_active ? active[i] : i; };
        if (type == GrdeclKeywordType::Real) {
            // Inactive cells missing from an active-only array stay NaN. The integer arrays below
            // use 0 instead, as an int has no such mark.
            std::vector<double> values(cells, std::numeric_limits<double>::quiet_NaN());
            for (size_t i = 0; i < a.numbers.size(); ++i) {
                const double v = a.numbers[i];
                // Values beyond the float range are refused as well, although a double can hold
                // them: a DOUB value of 1e39 fails, the largest float being about 3.4e38.
                if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
                    return fail(path + ": the record " + a.name + " (at byte " +
                                std::to_string(a.offset) + "): value " + std::to_string(i + 1) +
                                " (" + std::to_string(v) + ") is not a finite number");
                values[cell_of(i)] = v;
            }
            deck.real_keywords.emplace_back(a.name, std::move(values));
        } else {
            std::vector<int> values(cells, 0);
            // The cast loses nothing, because an integer keyword is kept only when its record is
            // of type INTE.
            for (size_t i = 0; i < a.numbers.size(); ++i) values[cell_of(i)] = int(a.numbers[i]);
            deck.int_keywords.emplace_back(a.name, std::move(values));
        }
    }
    if (!file_.error().empty()) return fail(file_.error());
    // Only a warning, since the size check on each known cell array has still been made.
    if (!have_head)
        deck.warnings.push_back(
            path + ": no INTEHEAD: the INIT file could not be checked against the grid");
    if (!skipped.empty())
        deck.warnings.push_back(path +
                                ": skipped arrays that are not cell keywords: " + joined(skipped));
    return true;
}

bool EgridReader::check_init_head(const std::string& path, const Array& head,
                                  const GrdeclDeck& deck, size_t active_cells) {
    const std::vector<double>& h = head.numbers;
    const std::string where =
        path + ": the record INTEHEAD (at byte " + std::to_string(head.offset) + ")";
    // The active count lies behind the three dimensions in INTEHEAD, so a record long enough to
    // hold it holds them all.
    if (head.type != "INTE" || h.size() <= InitHeader::active_cells)
        return fail(where + " must hold at least " + std::to_string(InitHeader::active_cells + 1) +
                    " integers");
    const double ni = h[InitHeader::nx], nj = h[InitHeader::ny], nk = h[InitHeader::nz];
    const double active = h[InitHeader::active_cells];
    // The active count has to agree too: a grid of equal dimensions but other activity would put
    // active-only values into the wrong cells.
    if (ni == deck.ni && nj == deck.nj && nk == deck.nk && active == double(active_cells))
        return true;
    // Cast to a whole number because to_string prints a double with six decimals, as in
    // 100.000000.
    auto text = [](double v) { return std::to_string(int64_t(v)); };
    return fail(where + " gives " + text(ni) + " x " + text(nj) + " x " + text(nk) + " cells, " +
                text(active) + " active; the grid has " + std::to_string(deck.ni) + " x " +
                std::to_string(deck.nj) + " x " + std::to_string(deck.nk) + ", " +
                std::to_string(active_cells) + " active: the INIT file belongs to another grid");
}

}  // namespace Orvane
