/*
 * Formats a deck as keyword text in memory and puts it into a file in one replacement. write_file
 * goes through write_text, and write_text through check, which keeps the first problem found in
 * error_ and stops the work before a number is formatted. The text grows in a local string and
 * reaches the caller only when complete, so a refused deck leaves the caller's string alone.
 * geometry_ decides both which array sizes are checked and which arrays are written, so it has to
 * be set before the call.
 */
#include "GrdeclWriter.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include "AtomicFile.h"
#include "GrdeclKeywords.h"
#include "PercentageJobTracer.h"

namespace Orvane {

namespace {

// A run counts as one item, so a line can stand for far more than eight cells.
constexpr int items_per_line = 8;
// Values written between two progress reports.
constexpr size_t progress_block = size_t(1) << 16;

// NaN compares unequal to itself; without the second test a stretch of unset values would become
// one item per cell.
bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
bool same(int a, int b) {
    return a == b;
}

void append_number(std::string& out, double v) {
    // The shortest exact form of a double has at most 24 characters, as in
    // -2.2250738585072014e-308, so to_chars cannot run out of room here. It writes no terminator,
    // hence the append by pointer range.
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void append_number(std::string& out, int v) {
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void append_number(std::string& out, size_t v) {
    // A 64-bit count has at most 20 digits.
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

template <class T>
void append_keyword(std::string& out, const std::string& name, const std::vector<T>& values) {
    out += name;
    out += '\n';
    int on_line = 0;
    size_t reported = 0;
    // The index moves by whole runs, not by one. The values 0.2 0.2 0.2 NaN 5 come out as "3*0.2
    // 1* 5 ": a run of three, a run of one unset value, then a single value without a count.
    for (size_t i = 0; i < values.size();) {
        // Progress is looked at between runs, so a run of 200000 equal values is reported in one
        // step.
        if (i - reported >= progress_block) {
            PercentageJobTracer::advance_current(int64_t(i - reported));
            reported = i;
        }
        size_t run = 1;
        while (i + run < values.size() && same(values[i + run], values[i])) ++run;
        bool is_nan = false;
        if constexpr (std::is_same_v<T, double>) is_nan = std::isnan(values[i]);
        // A lone NaN still needs its count, "1*", because there is no value text to stand for it.
        if (run > 1 || is_nan) {
            append_number(out, run);
            out += '*';
        }
        if (!is_nan) append_number(out, values[i]);
        i += run;
        // The counter goes up before it is compared, so the eighth item is followed by the line
        // break and the next line starts again from zero.
        out += ++on_line == items_per_line ? '\n' : ' ';
        if (on_line == items_per_line) on_line = 0;
    }
    // The rest since the last report; together the reports add up to values.size(), however the
    // runs fell.
    PercentageJobTracer::advance_current(int64_t(values.size() - reported));
    out += "/\n\n";
}

// Map keywords first, as decks give them, each text quoted.
void append_map(std::string& out, const GridMapInfo& map) {
    auto texts = [&](const char* name, const std::vector<std::string>& items) {
        // An empty list leaves the keyword out instead of writing it with no values.
        if (items.empty()) return;
        out += name;
        out += '\n';
        for (const std::string& item : items) out += "'" + item + "' ";
        out += "/\n\n";
    };
    if (!map.map_units.empty()) texts("MAPUNITS", {map.map_units});
    if (!map.map_axes.empty()) {
        out += "MAPAXES\n";
        for (double v : map.map_axes) {
            append_number(out, v);
            out += ' ';
        }
        out += "/\n\n";
    }
    texts("GRIDUNIT", map.grid_unit);
    texts("GDORIENT", map.orientation);
}

// Returns the first reason the map cannot be written, or an empty string when there is none.
// append_map relies on it, as it puts quotes around the texts without escaping them.
std::string map_problem(const GridMapInfo& map) {
    if (!map.map_axes.empty() && map.map_axes.size() != 6)
        return "MAPAXES has " + std::to_string(map.map_axes.size()) + " values, 6 expected";
    for (double v : map.map_axes)
        if (!std::isfinite(v)) return "MAPAXES holds a value that is not finite";
    std::vector<std::string> texts = map.grid_unit;
    texts.insert(texts.end(), map.orientation.begin(), map.orientation.end());
    texts.push_back(map.map_units);
    // The cast matters where char is signed: bytes of accented letters would be negative there and
    // count as control characters.
    for (const std::string& t : texts)
        for (char c : t)
            if (c == '\'' || (unsigned char)c < 0x20)
                return "the map text '" + t + "' cannot be written between quotes";
    return {};
}

}  // namespace

bool GrdeclWriter::check(const GrdeclDeck& d) {
    error_.clear();
    const size_t cells = d.cell_count();
    // The sizes follow from the dimensions: a grid with ni = 2 and nj = 3 needs 3 * 4 * 6 = 72
    // COORD values. An empty ACTNUM is accepted and is later left out of the text.
    if (d.ni < 1 || d.nj < 1 || d.nk < 1)
        error_ = "the grid has no cells";
    else if (geometry_ && d.coord.size() != size_t(d.ni + 1) * size_t(d.nj + 1) * 6)
        error_ = "COORD has " + std::to_string(d.coord.size()) + " values, " +
                 std::to_string(size_t(d.ni + 1) * size_t(d.nj + 1) * 6) + " expected";
    else if (geometry_ && d.zcorn.size() != 8 * cells)
        error_ = "ZCORN has " + std::to_string(d.zcorn.size()) + " values, " +
                 std::to_string(8 * cells) + " expected";
    else if (!d.actnum.empty() && d.actnum.size() != cells)
        error_ = "ACTNUM has " + std::to_string(d.actnum.size()) + " values, " +
                 std::to_string(cells) + " expected";
    auto check_keyword = [&](const std::string& name, size_t size, GrdeclKeywordType type) {
        // Each later check gives way to an error already set, so the message names the first
        // problem and not the last.
        if (!error_.empty()) return;
        // EDIT keywords go to files without the grid, which the reader does not read back.
        const bool edit = !geometry_ && type == GrdeclKeywordType::Real && is_edit_keyword(name);
        if (grdecl_keyword_type(name) != type && !edit)
            error_ = "keyword '" + name + "' would not read back as " +
                     (type == GrdeclKeywordType::Real ? "real" : "integer") + " cell values";
        else if (size != cells)
            error_ = name + " has " + std::to_string(size) + " values, " + std::to_string(cells) +
                     " expected";
    };
    // One set serves both loops, so a name that appears once among the real and once among the
    // integer keywords is also found.
    std::set<std::string> names;
    for (const auto& [name, v] : d.real_keywords) {
        check_keyword(name, v.size(), GrdeclKeywordType::Real);
        for (double x : v) {
            if (!error_.empty()) break;
            // NaN passes both tests, since a comparison with it is false, and is written as an
            // unset value. COORD and ZCORN below refuse it, as they accept finite numbers only.
            if (std::isinf(x)) {
                error_ = name + " holds an infinite value";
            } else if (std::fabs(x) > std::numeric_limits<float>::max()) {
                // The reader keeps cell values as floats and refuses larger ones.
                std::ostringstream text;
                text << x;
                error_ = name + " holds " + text.str() + ", outside the range of cell values";
            }
        }
        if (!names.insert(name).second && error_.empty()) error_ = name + " is given twice";
    }
    for (const auto& [name, v] : d.int_keywords) {
        if (name == "ACTNUM" && error_.empty())
            error_ = "ACTNUM is the deck's activity, not a keyword";
        check_keyword(name, v.size(), GrdeclKeywordType::Integer);
        if (!names.insert(name).second && error_.empty()) error_ = name + " is given twice";
    }
    for (double v : d.coord)
        if (!std::isfinite(v) && error_.empty()) error_ = "COORD holds a value that is not finite";
    for (double v : d.zcorn)
        if (!std::isfinite(v) && error_.empty()) error_ = "ZCORN holds a value that is not finite";
    if (error_.empty()) error_ = map_problem(d.map);
    return error_.empty();
}

bool GrdeclWriter::write_text(const GrdeclDeck& d, std::string& text) {
    if (!check(d)) return false;
    std::string out;
    // An estimate to spare regrowth; the string still grows if the numbers need more.
    out.reserve((d.coord.size() + d.zcorn.size()) * 12 + 256);
    if (geometry_) {
        append_map(out, d.map);
        out += "SPECGRID\n" + std::to_string(d.ni) + " " + std::to_string(d.nj) + " " +
               std::to_string(d.nk) + " 1 F /\n\n";
        append_keyword(out, "COORD", d.coord);
        append_keyword(out, "ZCORN", d.zcorn);
        if (!d.actnum.empty()) append_keyword(out, "ACTNUM", d.actnum);
    }
    for (const auto& [name, v] : d.real_keywords) append_keyword(out, name, v);
    for (const auto& [name, v] : d.int_keywords) append_keyword(out, name, v);
    text = std::move(out);
    return true;
}

bool GrdeclWriter::write_file(const std::string& path, const GrdeclDeck& deck) {
    std::string text;
    // A deck that fails the check returns here, before the path is touched.
    if (!write_text(deck, text)) return false;
    return AtomicFile::replace(path, text, error_);
}

}  // namespace Orvane
