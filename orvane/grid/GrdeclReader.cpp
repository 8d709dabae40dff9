/*
 * Reads deck text into a local GrdeclDeck and hands it over only when the whole read succeeded.
 * parse() takes one keyword after another from a lexer and keyword() sends it to the handler for
 * its record or array; INCLUDE calls parse() again with a lexer of its own. Arrays are read value
 * by value or, with much text left, in pieces on several threads. SPECGRID or DIMENS must come
 * before arrays, boxes and operations, and BOX stays in force until ENDBOX or the next BOX.
 * Handlers report failure through fail() and return false, which ends the read.
 */
#include "GrdeclReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tbb/parallel_for.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <system_error>

#include "GrdeclKeywords.h"
#include "JobCancelled.h"
#include "MemoryBudget.h"
#include "PercentageJobTracer.h"

namespace Orvane {

namespace fs = std::filesystem;
using Kind = GrdeclLexer::Kind;

namespace {

constexpr int max_include_depth = 32;
// Bounds a record after its repeat counts are expanded, so "100*" is refused although it is one
// token.
constexpr size_t max_record_items = 64;
// Values (or skipped tokens) read between two progress reports.
constexpr size_t progress_block = size_t(1) << 16;
// Arrays with at least parallel_text bytes of text left are read in batches of up to
// parallel_batch bytes, in pieces of about parallel_piece bytes on all threads.
constexpr size_t parallel_text = size_t(1) << 20;
constexpr size_t parallel_batch = size_t(16) << 20;
constexpr size_t parallel_piece = size_t(256) << 10;

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return u;
}

// These names carry no data for the reader: keyword() passes over them without a warning and goes
// on with the next token.
bool is_section_keyword(const std::string& name) {
    static const std::set<std::string> names = {"RUNSPEC", "GRID",     "EDIT",    "PROPS",
                                                "REGIONS", "SOLUTION", "SUMMARY", "SCHEDULE",
                                                "NOECHO",  "ECHO",     "INIT"};
    return names.count(name) != 0;
}

// The number must take up the whole text: "1.5x" is refused, and so is "-inf", which from_chars
// itself would accept.
bool parse_whole(std::string_view text, double& v) {
    const char* b = text.data();
    const char* e = b + text.size();
    if (b < e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    return r.ec == std::errc{} && r.ptr == e && std::isfinite(v);
}

// The whole file read into memory. Not mapped: another program shortening the file while it
// is read would then end the process with a bus error; a copy fails with a message instead.
// False when the file is not a regular file or cannot be read (`problem` empty), or when it
// changed size or did not fit in memory (`problem` says so).
bool read_whole(const fs::path& path, std::string& text, std::string& problem) {
    problem.clear();
    // Non-blocking, so that opening a FIFO does not wait for a writer; refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    bool ok = false;
    struct stat st;
    try {
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            // The size is taken once, before reading. Text appended to the file later is not read,
            // and an early end of file counts as a failure. The allocation can throw, and the
            // catch below lets the descriptor be closed in that case too.
            text.resize(size_t(st.st_size));
            size_t done = 0;
            ok = true;
            while (ok && done < text.size()) {
                // One call may return fewer bytes than asked for, so the loop goes on from done; a
                // call interrupted by a signal (EINTR) is simply repeated.
                const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
                if (n > 0)
                    done += size_t(n);
                else if (n == 0)
                    ok = false, problem = "the file was shortened while it was read";
                else if (errno != EINTR)
                    ok = false;
            }
        }
    } catch (const std::bad_alloc&) {
        problem = "not enough memory to read the file";
        ok = false;
    }
    ::close(fd);
    if (!ok) text.clear();
    return ok;
}

std::string in_quotes(std::string_view s) {
    // Cut to 40 characters, so that a run of garbage in the deck does not fill the message.
    return "'" + std::string(s.substr(0, 40)) + "'";
}

}  // namespace

std::string GrdeclReader::Error::text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

bool GrdeclReader::read_file(const std::string& path, GrdeclDeck& deck) {
    error_ = {};
    std::string text, problem;
    if (!read_whole(path, text, problem)) {
        error_ = {path, 0, problem.empty() ? "cannot read the file" : problem};
        return false;
    }
    std::error_code ec;
    // The outermost file opens the include stack, so a file that includes it again is recognised.
    // The canonical form makes different spellings of one path compare equal.
    include_stack_ = {fs::weakly_canonical(fs::path(path), ec)};
    return read(text, deck, path, fs::path(path).parent_path());
}

bool GrdeclReader::read_buffer(std::string_view text, GrdeclDeck& deck, const std::string& name,
                               const std::string& include_dir) {
    error_ = {};
    include_stack_.clear();
    return read(text, deck, name, include_dir);
}

bool GrdeclReader::read(std::string_view text, GrdeclDeck& out, const std::string& name,
                        const fs::path& include_dir) {
    // Handlers write to this local deck through deck_. On failure it is dropped with its warnings,
    // and the caller's deck stays as it was.
    GrdeclDeck deck;
    deck_ = &deck;
    warned_.clear();
    box_set_ = false;
    ended_ = false;
    included_files_ = 0;
    bytes_read_ = text.size();
    distinct_bytes_ = text.size();
    named_.clear();
    // The outermost file counts as named already: its bytes are in distinct_bytes_ from the start
    // and must not be added a second time by include().
    if (!include_stack_.empty()) named_.insert(include_stack_.front());
    outer_lex_ = nullptr;
    // A parse() that fails returns without removing its lexer from the list, so the list is
    // emptied here, before make_array() adds up what is left to read.
    lexers_.clear();
    values_read_ = 0;
    bool ok = false;
    try {
        ok = parse(text, name, include_dir);
    } catch (const JobCancelled&) {
        // Cancelling is not an error of the deck: it goes on to the caller as an exception,
        // without a message in error_. The pointer to the local deck is cleared first, as that
        // deck is about to go.
        deck_ = nullptr;
        throw;
    } catch (const std::bad_alloc&) {
        // file_ still names the file being read when the exception came, so the message points to
        // an included file where that applies.
        ok = fail(0, "not enough memory for the grid");
    } catch (const std::exception& e) {
        ok = fail(0, e.what());
    }
    file_ = name;
    // These checks run after the whole text, because COORD and ZCORN may come in either order and
    // from different included files.
    if (ok && deck.ni == 0) ok = fail(0, "no SPECGRID or DIMENS: the grid has no dimensions");
    if (ok && deck.coord.empty()) ok = fail(0, "no COORD: only corner-point grids are read");
    if (ok && deck.zcorn.empty()) ok = fail(0, "no ZCORN: only corner-point grids are read");
    deck_ = nullptr;
    if (ok) out = std::move(deck);
    return ok;
}

bool GrdeclReader::fail(int64_t line, const std::string& message) {
    error_ = {file_, line, message};
    return false;
}

void GrdeclReader::report_progress(const GrdeclLexer& lex) {
    // Only the outermost text moves the progress, as its size is the total. While an included file
    // is read the figure stands still, but the check below is still made.
    if (&lex == outer_lex_)
        if (PercentageJobTracer* job = PercentageJobTracer::current())
            job->set_progress(int64_t(outer_size_ - lex.remaining()));
    PercentageJobTracer::check_current();
}

void GrdeclReader::warn(int64_t line, const std::string& message) {
    deck_->warnings.push_back(file_ + ":" + std::to_string(line) + ": " + message);
}

bool GrdeclReader::parse(std::string_view text, const std::string& file, const fs::path& dir) {
    const std::string outer_file = file_;
    file_ = file;
    GrdeclLexer lex(text);
    // Registered so that make_array() can count the unread bytes of this text together with those
    // of the files including it.
    lexers_.push_back(&lex);
    if (!outer_lex_) {
        outer_lex_ = &lex;
        outer_size_ = text.size();
    }
    // One token is held ahead. The handler of a keyword returns the token after its data in next,
    // because skip_unknown() finds the end of its data only by reading the keyword that follows.
    GrdeclLexer::Token t = lex.next();
    while (t.kind != Kind::End && !ended_) {
        report_progress(lex);
        if (t.kind == Kind::Unterminated) return fail(t.line, "unterminated quoted string");
        if (t.kind != Kind::Word)
            return fail(t.line, "unexpected " + in_quotes(t.text) + " where a keyword is expected");
        const std::string name = upper(t.text);
        lex.skip_line();
        GrdeclLexer::Token next;
        if (name == "INCLUDE") {
            const int64_t line = t.line;
            if (!include(lex, line, dir)) return false;
            file_ = file;
            next = lex.next();
        } else if (!keyword(lex, t, name, next)) {
            return false;
        }
        t = next;
    }
    // A text ended by END inside an included file also ends the files around it: ended_ stays set
    // and stops their loops in turn.
    report_progress(lex);
    lexers_.pop_back();
    file_ = outer_file;
    return true;
}

bool GrdeclReader::keyword(GrdeclLexer& lex, const GrdeclLexer::Token& kw, const std::string& name,
                           GrdeclLexer::Token& next) {
    const int64_t line = kw.line;
    bool ok = true;
    if (name == "END") {
        // No further token is read after END, so whatever follows it in the text need not be
        // valid.
        ended_ = true;
    } else if (is_section_keyword(name)) {
    } else if (name == "SPECGRID" || name == "DIMENS") {
        ok = dimensions(lex, name, line);
    } else if (name == "BOX") {
        ok = box(lex, line);
    } else if (name == "ENDBOX") {
        box_set_ = false;
    } else if (name == "COPY" || name == "MULTIPLY" || name == "ADD" || name == "EQUALS") {
        ok = operation(lex, name, line);
    } else if (name == "MAPUNITS" || name == "MAPAXES" || name == "GRIDUNIT" ||
               name == "GDORIENT") {
        ok = map_keyword(lex, name, line);
    } else if (name == "COORD" || name == "ZCORN") {
        if (!need_dimensions(name, line)) return false;
        GrdeclDeck& d = *deck_;
        // COORD holds 6 numbers for each pillar, ZCORN 8 depths for each cell. A grid of 10 x 5 x
        // 3 cells needs 11 * 6 * 6 = 396 and 8 * 150 = 1200. Both cover the whole grid even while
        // a BOX is set.
        const size_t total =
            name == "COORD" ? size_t(d.ni + 1) * size_t(d.nj + 1) * 6 : 8 * d.cell_count();
        std::vector<double> values;
        ok = read_new_array(lex, name, line, total, 0.0, values);
        // A repeated COORD or ZCORN replaces the one before, and only once it has been read
        // completely.
        if (ok) (name == "COORD" ? d.coord : d.zcorn) = std::move(values);
    } else if (name == "ACTNUM" || grdecl_keyword_type(name) != GrdeclKeywordType::Unknown) {
        if (!need_dimensions(name, line)) return false;
        GrdeclDeck& d = *deck_;
        if (!array(name) && !box_set_) {
            // A first definition of the whole grid: grown as its values arrive.
            if (name == "ACTNUM") {
                ok = read_new_array(lex, name, line, d.cell_count(), 1, d.actnum);
            } else if (grdecl_keyword_type(name) == GrdeclKeywordType::Real) {
                std::vector<double> values;
                // NaN marks the cells of a real array that the deck left at their default.
                // value_problem() refuses NaN as an input, so the mark cannot be mistaken for a
                // given value.
                ok = read_new_array(lex, name, line, d.cell_count(),
                                    std::numeric_limits<double>::quiet_NaN(), values);
                if (ok) d.real_keywords.emplace_back(name, std::move(values));
            } else {
                std::vector<int> values;
                ok = read_new_array(lex, name, line, d.cell_count(), 0, values);
                if (ok) d.int_keywords.emplace_back(name, std::move(values));
            }
        } else {
            // Inside a BOX, or for an array defined before, the values go into the existing cells:
            // a defaulted item keeps what the cell held, and cells outside the region are
            // untouched.
            const Box region = box_set_ ? box_ : full_box();
            if (!array(name) && !make_array(name, region.size(), "BOX", line)) return false;
            // Looked up after make_array(), since adding an entry may move the keyword list and
            // with it the vectors an earlier lookup pointed to.
            const Array a = array(name);
            ok = a.real ? read_array(lex, name, line, *a.real, region)
                        : read_array(lex, name, line, *a.ints, region);
        }
    } else {
        return skip_unknown(lex, kw, name, next);
    }
    if (ok && !ended_) next = lex.next();
    return ok;
}

bool GrdeclReader::skip_unknown(GrdeclLexer& lex, const GrdeclLexer::Token& kw,
                                const std::string& name, GrdeclLexer::Token& next) {
    // One warning for a name, however often it comes back; operation_record() shares the same set.
    if (warned_.insert(name).second) warn(kw.line, "skipped unknown keyword " + name);
    for (size_t tokens = 1;; ++tokens) {
        if (tokens % progress_block == 0) report_progress(lex);
        next = lex.next();
        // The data of an unknown keyword has no known length or count of slashes, so it ends at a
        // word in the first column. An indented word is taken as data and skipped.
        if (next.kind == Kind::End || (next.kind == Kind::Word && next.column1)) return true;
        if (next.kind == Kind::Unterminated) return fail(next.line, "unterminated quoted string");
    }
}

bool GrdeclReader::include(GrdeclLexer& lex, int64_t line, const fs::path& dir) {
    std::vector<Item> items;
    bool empty = false;
    int64_t first_line = line;
    if (!record(lex, "INCLUDE", line, items, empty, first_line)) return false;
    if (items.size() != 1 || items[0].is_default) return fail(line, "INCLUDE needs one file name");
    fs::path path(std::string(items[0].text));
    // A relative name is resolved against the folder of the file that holds the INCLUDE, not
    // against the working directory.
    if (path.is_relative()) path = dir / path;
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(path, ec);
    // Compares with the chain of files now open. Including one file twice in a row is allowed,
    // since its entry is popped after the first time; including it from within itself would not
    // end.
    if (std::find(include_stack_.begin(), include_stack_.end(), canonical) != include_stack_.end())
        return fail(line, "INCLUDE of " + in_quotes(items[0].text) + " includes itself");
    if (include_stack_.size() >= max_include_depth)
        return fail(
            line, "INCLUDE nested more than " + std::to_string(max_include_depth) + " levels deep");
    if (++included_files_ > max_included_files_)
        return fail(line, "more than " + std::to_string(max_included_files_) +
                              " included files in one read");
    std::string text, problem;
    if (!read_whole(path, text, problem))
        return fail(line, problem.empty()
                              ? "cannot read the included file " + in_quotes(path.string())
                              : "the included file " + in_quotes(path.string()) + ": " + problem);
    // bytes_read_ grows at each inclusion, distinct_bytes_ once for a path: a file of 1000 bytes
    // included three times adds 3000 and 1000. The limit on their ratio is needed beside the one
    // on depth, because files that each include the next one twice double the reading at every
    // level.
    bytes_read_ += text.size();
    if (named_.insert(canonical).second) distinct_bytes_ += text.size();
    if (bytes_read_ > max_bytes_)
        return fail(line, "the included files make more than " + std::to_string(max_bytes_) +
                              " bytes of text in one read");
    const uint64_t repeated = repeat_limit * distinct_bytes_ + repeat_slack;
    if (bytes_read_ > repeated)
        return fail(line, "the included files make more than " + std::to_string(repeated) +
                              " bytes of text in one read, " + std::to_string(repeat_limit) +
                              " times the " + std::to_string(distinct_bytes_) +
                              " bytes of the files named: a file is included too often");
    include_stack_.push_back(canonical);
    // The tokens and record items of the included file are views into text, which therefore has to
    // live until this call returns.
    const bool ok = parse(text, path.string(), path.parent_path());
    include_stack_.pop_back();
    return ok;
}

bool GrdeclReader::need_dimensions(const std::string& name, int64_t line) {
    // dimensions() sets all three sizes together and only to values of at least 1, so ni alone
    // tells whether they are known.
    if (deck_->ni > 0) return true;
    return fail(line, name + " comes before SPECGRID or DIMENS: the grid has no dimensions yet");
}

GrdeclReader::Box GrdeclReader::full_box() const {
    Box b;
    b.i2 = deck_->ni - 1;
    b.j2 = deck_->nj - 1;
    b.k2 = deck_->nk - 1;
    return b;
}

bool GrdeclReader::dimensions(GrdeclLexer& lex, const std::string& name, int64_t line) {
    std::vector<Item> items;
    bool empty = false;
    int64_t first_line = line;
    if (!record(lex, name, line, items, empty, first_line)) return false;
    int n[3];
    for (size_t i = 0; i < 3; ++i) {
        // The three sizes have no default; the fallback 0 passed below is therefore not used.
        if (i >= items.size() || items[i].is_default)
            return fail(line, name + " needs NX, NY and NZ");
        if (!item_int(items, i, 0, name, line, n[i])) return false;
        if (n[i] < 1) return fail(line, name + ": dimensions must be at least 1");
    }
    if (name == "SPECGRID" && items.size() > 4 && !items[4].is_default &&
        upper(items[4].text) == "T")
        return fail(line, "SPECGRID: radial grids are not supported");
    GrdeclDeck& d = *deck_;
    // A deck may give both SPECGRID and DIMENS. They must agree, because arrays read in between
    // were sized by the first.
    if (d.ni > 0) {
        if (d.ni != n[0] || d.nj != n[1] || d.nk != n[2])
            return fail(line, name + " " + std::to_string(n[0]) + " x " + std::to_string(n[1]) +
                                  " x " + std::to_string(n[2]) +
                                  " does not match the dimensions given before");
        return true;
    }
    // Multiplied as doubles: three large ints can give a product beyond 64 bits, which would wrap
    // and slip under the limit.
    const double cells = double(n[0]) * double(n[1]) * double(n[2]);
    if (cells > double(max_cells_))
        return fail(line, name + ": " + std::to_string(n[0]) + " x " + std::to_string(n[1]) +
                              " x " + std::to_string(n[2]) + " cells are more than the " +
                              std::to_string(max_cells_) + " this reader accepts");
    d.ni = n[0];
    d.nj = n[1];
    d.nk = n[2];
    return true;
}

bool GrdeclReader::box(GrdeclLexer& lex, int64_t line) {
    if (!need_dimensions("BOX", line)) return false;
    std::vector<Item> items;
    bool empty = false;
    int64_t first_line = line;
    if (!record(lex, "BOX", line, items, empty, first_line)) return false;
    Box b;
    // Read into a copy, because item_box() takes the box now in force for limits left out; a
    // second BOX can so keep part of the first.
    if (!item_box(items, 0, "BOX", line, b)) return false;
    box_ = b;
    box_set_ = true;
    return true;
}

bool GrdeclReader::map_keyword(GrdeclLexer& lex, const std::string& name, int64_t line) {
    std::vector<Item> items;
    bool empty = false;
    int64_t first_line = line;
    if (!record(lex, name, line, items, empty, first_line)) return false;
    GridMapInfo& map = deck_->map;
    if (name == "MAPAXES") {
        if (items.size() != 6) return fail(line, "MAPAXES needs 6 numbers");
        map.map_axes.clear();
        for (const Item& item : items) {
            double v = 0;
            if (item.is_default || !parse_whole(item.text, v))
                return fail(line, "MAPAXES: malformed number " + in_quotes(item.text));
            map.map_axes.push_back(v);
        }
        return true;
    }
    std::vector<std::string> texts;
    // Trailing defaults are dropped, but one between two texts stays as an empty string so that
    // the later text keeps its position.
    for (const Item& item : items) texts.push_back(item.is_default ? "" : std::string(item.text));
    while (!texts.empty() && texts.back().empty()) texts.pop_back();
    if (name == "MAPUNITS") {
        if (texts.size() > 1) return fail(line, "MAPUNITS takes one unit name");
        map.map_units = texts.empty() ? "" : texts[0];
    } else {
        (name == "GRIDUNIT" ? map.grid_unit : map.orientation) = std::move(texts);
    }
    return true;
}

bool GrdeclReader::operation(GrdeclLexer& lex, const std::string& name, int64_t line) {
    if (!need_dimensions(name, line)) return false;
    // One keyword holds many records, and a slash with no items before it ends them. Each record
    // reports errors at its own first line rather than at the keyword's.
    for (;;) {
        std::vector<Item> items;
        bool empty = false;
        int64_t record_line = line;
        if (!record(lex, name, line, items, empty, record_line)) return false;
        if (empty) return true;
        if (!operation_record(name, items, record_line)) return false;
    }
}

bool GrdeclReader::operation_record(const std::string& op, const std::vector<Item>& items,
                                    int64_t line) {
    // The first two items are needed. The box limits start at the third, and those left out come
    // from the BOX in force, or from the whole grid without one.
    if (items.size() < 2 || items[0].is_default || items[1].is_default)
        return fail(line, op + (op == "COPY" ? " needs a source and a target keyword"
                                             : " needs a keyword and a value"));
    Box b;
    if (!item_box(items, 2, op, line, b)) return false;
    auto known = [](const std::string& n) {
        return n == "ACTNUM" || grdecl_keyword_type(n) != GrdeclKeywordType::Unknown;
    };
    // COPY names two keywords, the other operations one. A record with an unknown name is skipped
    // with a warning; its box was checked before, so bad limits fail even then.
    for (size_t i = 0; i < (op == "COPY" ? 2u : 1u); ++i) {
        const std::string n = upper(items[i].text);
        if (known(n)) continue;
        if (warned_.insert(n).second) warn(line, op + ": skipped unknown keyword " + n);
        return true;
    }
    const std::string target = upper(items[op == "COPY" ? 1 : 0].text);
    const size_t ni = size_t(deck_->ni), nij = ni * size_t(deck_->nj);
    auto for_box = [&](auto&& f) {
        for (int k = b.k1; k <= b.k2; ++k)
            for (int j = b.j1; j <= b.j2; ++j)
                for (int i = b.i1; i <= b.i2; ++i) f(size_t(k) * nij + size_t(j) * ni + size_t(i));
    };
    if (op == "COPY") {
        const std::string source = upper(items[0].text);
        if (!array(source)) return fail(line, "COPY: " + source + " is not defined");
        if (!array(target) && !make_array(target, b.size(), op, line)) return false;
        const Array dst = array(target);
        const Array src = array(source);  // after creating the target, which may move it
        // Both pointers are null or set by type, so this comparison also guarantees that the
        // branch taken below finds a vector on either side.
        if (bool(src.real) != bool(dst.real))
            return fail(line, "COPY: " + source + " and " + target +
                                  " do not hold the same type of values");
        if (src.real)
            for_box([&](size_t c) { (*dst.real)[c] = (*src.real)[c]; });
        else
            for_box([&](size_t c) { (*dst.ints)[c] = (*src.ints)[c]; });
        // Cells written by an operation count as values given, and so widen the room make_array()
        // allows for later arrays.
        values_read_ += b.size();
        return check_box(op, target, b, line);
    }
    double value;
    if (!parse_whole(items[1].text, value))
        return fail(line, op + ": malformed number " + in_quotes(items[1].text));
    // Only EQUALS may create its target. ADD and MULTIPLY need earlier values to work on, so
    // make_array() below runs for EQUALS alone.
    if (op != "EQUALS" && !array(target)) return fail(line, op + ": " + target + " is not defined");
    if (!array(target) && !make_array(target, b.size(), op, line)) return false;
    const Array a = array(target);
    // 2.0e9 lies just inside the range of a 32-bit int, so the cast that follows is exact.
    if (a.ints && (value != std::floor(value) || std::fabs(value) > 2.0e9))
        return fail(line, op + ": " + target + " holds integers, " + in_quotes(items[1].text) +
                              " is not one");
    const int iv = a.ints ? int(value) : 0;
    if (op == "EQUALS") {
        if (a.real)
            for_box([&](size_t c) { (*a.real)[c] = value; });
        else
            for_box([&](size_t c) { (*a.ints)[c] = iv; });
    } else if (op == "MULTIPLY") {
        // Integers are worked out in double and held within 2.0e9 either way, which keeps them
        // from overflowing: 1500000 times 2000 gives 2000000000, not 3000000000. ADD does the
        // same.
        if (a.real)
            for_box([&](size_t c) { (*a.real)[c] *= value; });
        else
            for_box([&](size_t c) {
                (*a.ints)[c] = int(std::clamp(double((*a.ints)[c]) * iv, -2.0e9, 2.0e9));
            });
    } else {
        // A real cell that has no value yet is NaN and stays NaN under ADD and MULTIPLY.
        if (a.real)
            for_box([&](size_t c) { (*a.real)[c] += value; });
        else
            for_box([&](size_t c) {
                (*a.ints)[c] = int(std::clamp(double((*a.ints)[c]) + iv, -2.0e9, 2.0e9));
            });
    }
    values_read_ += b.size();
    return check_box(op, target, b, line);
}

bool GrdeclReader::check_box(const std::string& op, const std::string& target, const Box& b,
                             int64_t line) {
    // Runs after the operation, as valid operands can still give a bad result: MULTIPLY by 2 turns
    // an active ACTNUM cell into 2, and COPY may bring a region number into it. The first bad cell
    // fails the read, so the changed array does not reach the caller.
    const Array a = array(target);
    const Values kind = values_of(target);
    const size_t ni = size_t(deck_->ni), nij = ni * size_t(deck_->nj);
    for (int k = b.k1; k <= b.k2; ++k)
        for (int j = b.j1; j <= b.j2; ++j)
            for (int i = b.i1; i <= b.i2; ++i) {
                const size_t c = size_t(k) * nij + size_t(j) * ni + size_t(i);
                // A NaN cell here is one without a value, not a bad result, and is passed over.
                // Infinity from an overflowing product is still caught.
                const bool real = a.real && !std::isnan((*a.real)[c]);
                const char* problem = real     ? value_problem(kind, (*a.real)[c])
                                      : a.ints ? value_problem(kind, (*a.ints)[c])
                                               : nullptr;
                if (!problem) continue;
                std::ostringstream value;
                if (real)
                    value << (*a.real)[c];
                else
                    value << (*a.ints)[c];
                return fail(line, op + ": " + target + " becomes " + value.str() + " in cell " +
                                      std::to_string(i + 1) + " " + std::to_string(j + 1) + " " +
                                      std::to_string(k + 1) + ", which" + problem);
            }
    return true;
}

GrdeclReader::Array GrdeclReader::array(const std::string& name) {
    GrdeclDeck& d = *deck_;
    // Both pointers null means that the keyword is not defined yet; for ACTNUM an empty vector
    // says so. The pointers hold until an entry is added to the keyword lists.
    Array a;
    if (name == "ACTNUM") {
        if (!d.actnum.empty()) a.ints = &d.actnum;
    } else if (grdecl_keyword_type(name) == GrdeclKeywordType::Real) {
        for (auto& [n, v] : d.real_keywords)
            if (n == name) a.real = &v;
    } else {
        for (auto& [n, v] : d.int_keywords)
            if (n == name) a.ints = &v;
    }
    return a;
}

bool GrdeclReader::make_array(const std::string& name, size_t given, const std::string& what,
                              int64_t line) {
    GrdeclDeck& d = *deck_;
    const size_t cells = d.cell_count();
    // The cells not given take their default before any value arrives for them. A text makes
    // the reader fill no more of those than the values it gave so far and the bytes it has left
    // could hold, so that a few bytes naming a huge grid cannot make it allocate for it.
    uint64_t unread = 0;
    for (const GrdeclLexer* lex : lexers_) unread += lex->remaining();
    // Half the unread bytes, as a value and its separator take at least two. With no values read
    // and 4000 bytes left the room is 2000 cells, so a BOX of 100 cells in a grid of 1000000 is
    // refused: it leaves 999900 to fill.
    const uint64_t room = values_read_ + unread / 2;
    if (cells - given > room)
        return fail(line, what + ": " + name + " would fill " + std::to_string(cells - given) +
                              " of its " + std::to_string(cells) +
                              " cells before their values, more than the text holds values for");
    const bool real = name != "ACTNUM" && grdecl_keyword_type(name) == GrdeclKeywordType::Real;
    if (!fits(name, line, cells, uint64_t(cells) * (real ? sizeof(double) : sizeof(int))))
        return false;
    // The defaults match those keyword() uses for whole arrays: active for ACTNUM, NaN for reals
    // and 0 for the other integers.
    if (name == "ACTNUM")
        d.actnum.assign(cells, 1);
    else if (real)
        d.real_keywords.emplace_back(
            name, std::vector<double>(cells, std::numeric_limits<double>::quiet_NaN()));
    else
        d.int_keywords.emplace_back(name, std::vector<int>(cells, 0));
    return true;
}

bool GrdeclReader::fits(const std::string& name, int64_t line, size_t values, uint64_t bytes) {
    // A comparison only: nothing is reserved, so the caller has to allocate straight after it for
    // the answer to mean much.
    const uint64_t free = MemoryBudget::available();
    if (bytes <= free) return true;
    return fail(line, "not enough memory for " + name + ": " + std::to_string(values) +
                          " values need about " + MemoryBudget::gib(bytes) + " GiB, " +
                          MemoryBudget::gib(free) + " GiB are free");
}

GrdeclReader::Values GrdeclReader::values_of(const std::string& name) {
    if (name == "COORD" || name == "ZCORN") return Values::Geometry;
    return name == "ACTNUM" ? Values::Activity : Values::Cells;
}

const char* GrdeclReader::value_problem(Values kind, double value) {
    if (!std::isfinite(value)) return " is not a finite number";
    // Cell values must fit a float although they are held as double here: 1e39 is refused for PORO
    // but passes for ZCORN. The texts start with a space, as callers append them to a message.
    if (kind == Values::Cells && std::fabs(value) > std::numeric_limits<float>::max())
        return " is outside the range of cell values";
    return nullptr;
}

const char* GrdeclReader::value_problem(Values kind, int value) {
    // Other integer arrays take whatever the lexer accepts as an int.
    return kind == Values::Activity && value != 0 && value != 1 ? " is neither 0 nor 1" : nullptr;
}

template <class T>
bool GrdeclReader::read_new_array(GrdeclLexer& lex, const std::string& name, int64_t line,
                                  size_t total, T fill, std::vector<T>& out) {
    std::vector<T> values;
    // Each value takes two bytes of text at least ("1 "); only repeat counts take more room, and
    // the array grows beyond what the text can hold only as they are expanded. Each step is
    // allocated and filled before the next is checked, so that the free memory seen by this
    // and every other process counts it.
    auto grow = [&](size_t size) {
        // Nothing is touched when the array is large enough already. read_parallel() relies on
        // this when several threads store at once: a resize then would move the cells under the
        // others.
        if (size <= values.size()) return true;
        // At least doubles, to keep the number of moves small, and stops at total. With 100 bytes
        // left and a total of 1000000 the array starts at 51 values; "1000000*0.25" then takes it
        // to full size in one step.
        size = std::min(total, std::max(size, 2 * values.size()));
        if (!fits(name, line, total, uint64_t(size - values.size()) * sizeof(T))) return false;
        values.resize(size, fill);
        return true;
    };
    if (!grow(std::min(total, lex.remaining() / 2 + 1))) return false;
    const bool ok =
        read_values<T>(lex, name, line, total, [&](size_t first, uint64_t n, const T* v) {
            if (!grow(first + size_t(n))) return false;
            // A defaulted run is written with fill too, so a store gives the same result whatever
            // the cells held.
            std::fill_n(values.data() + first, size_t(n), v ? *v : fill);
            return true;
        });
    if (!ok) return false;
    values.resize(total);
    // Until this point the target is unchanged, so a failed read leaves no half-filled array in
    // it.
    out = std::move(values);
    return true;
}

template <class T>
bool GrdeclReader::read_array(GrdeclLexer& lex, const std::string& name, int64_t line,
                              std::vector<T>& dst, const Box& region) {
    const size_t total = region.size();
    // Values go to the cells of `region`, I fastest.
    const size_t ni = size_t(deck_->ni), nij = ni * size_t(deck_->nj);
    const size_t bi = size_t(region.i2 - region.i1 + 1),
                 bij = bi * size_t(region.j2 - region.j1 + 1);
    T* out = dst.data();
    return read_values<T>(lex, name, line, total, [&](size_t first, uint64_t n, const T* v) {
        // A default leaves the cell as it was; read_new_array() writes its fill value instead.
        if (!v) return true;
        // c counts within the region and is split into its layer, row and column. For I 1 to 3 and
        // J 0 to 1, bi is 3 and bij is 6, so c = 7 lies one layer up, in the first row, at I = 1 +
        // 1 = 2. Different c give different cells, which lets threads store side by side.
        for (size_t c = first; c < first + n; ++c)
            out[(size_t(region.k1) + c / bij) * nij + (size_t(region.j1) + (c % bij) / bi) * ni +
                size_t(region.i1) + c % bi] = *v;
        return true;
    });
}

template <class T, class Store>
bool GrdeclReader::read_values(GrdeclLexer& lex, const std::string& name, int64_t line,
                               size_t total, Store store) {
    using Item = GrdeclLexer::Item;
    // Passes values on to store(first, n, v) as runs of n equal items, with a null v for defaulted
    // ones. It returns true only after a slash with exactly total items before it.
    const Values kind = values_of(name);
    size_t count = 0, next_report = progress_block;
    bool parallel = true;  // until the values stop within a batch
    auto too_many = [&] {
        return fail(lex.line(), name + " has more than " + std::to_string(total) + " values");
    };
    for (;;) {
        if (count >= next_report) {
            report_progress(lex);
            next_report = count + progress_block;
        }
        // The size is that of the whole text left, not of this array, whose end is not known yet.
        // A batch may therefore reach far past the slash; what lies behind it is thrown away.
        if (parallel && lex.rest().size() >= parallel_text) {
            size_t read = 0;
            if (!read_parallel<T>(lex, kind, total - count, count, store, read, parallel))
                return false;
            count += read;
            values_read_ += read;
            continue;
        }
        T value{};
        uint64_t repeat = 1;
        switch (lex.next_value(value, repeat)) {
            case Item::Value: {
                // count does not pass total, so the subtraction cannot wrap. With 140 of 150
                // values read, "20*0.25" fails before anything is stored.
                if (repeat > total - count) return too_many();
                // Checked once for the whole run, before store() sees the value.
                if (const char* problem = value_problem(kind, value))
                    return fail(lex.line(), name + ": " + in_quotes(lex.last_text()) + problem);
                if (!store(count, repeat, &value)) return false;
                count += repeat;
                values_read_ += repeat;
                break;
            }
            case Item::Default:
                if (repeat > total - count) return too_many();
                if (!store(count, repeat, nullptr)) return false;
                count += repeat;
                values_read_ += repeat;
                break;
            case Item::Slash:
                // Too few values are reported at the keyword's own line, as no single place in the
                // data is at fault.
                if (count != total)
                    return fail(line, name + " has " + std::to_string(count) + " values, " +
                                          std::to_string(total) + " expected");
                return true;
            case Item::End:
                return fail(line, name + " is not terminated by '/'");
            case Item::Word: {
                const std::string word = upper(lex.current_text());
                // The lexer takes "inf" and "nan" for words because they begin with a letter;
                // without this test the message would complain of a missing slash. "-inf" arrives
                // as a value and is refused by value_problem().
                if (word == "INF" || word == "INFINITY" || word == "NAN")
                    return fail(lex.line(), name + ": " + in_quotes(lex.current_text()) +
                                                " is not a finite number");
                // Names both lines: the keyword whose slash is missing and the word where that was
                // noticed.
                return fail(line, name + " is not terminated by '/' before " +
                                      in_quotes(lex.current_text()) + " at line " +
                                      std::to_string(lex.line()));
            }
            case Item::Malformed:
                return fail(lex.line(), name + ": malformed " +
                                            (std::is_same_v<T, int> ? "integer " : "number ") +
                                            in_quotes(lex.current_text()));
            case Item::OutOfRange:
                return fail(lex.line(), name + ": " + in_quotes(lex.current_text()) +
                                            " is outside the range of " +
                                            (std::is_same_v<T, int> ? "integers" : "numbers"));
        }
    }
}

// Works in two passes over a batch: threads first turn pieces into runs, since where a piece's
// values belong depends on the counts before it; then the runs are stored at their final places.
// No messages are made here. Whatever cannot be taken whole is left unread for the loop in
// read_values(), which words the error.
template <class T, class Store>
bool GrdeclReader::read_parallel(GrdeclLexer& lex, Values kind, size_t room, size_t first,
                                 Store& store, size_t& read, bool& more) {
    using Item = GrdeclLexer::Item;
    // Pieces of whole lines, so that no token, comment or ignored end of line is cut; each read
    // by a lexer of its own into runs of values.
    struct Piece {
        std::string_view text;
        std::vector<std::pair<T, uint64_t>> runs;  // a value (or none: defaulted) and its count
        // One flag for each run, in step with runs; the value of a defaulted run has no meaning.
        std::vector<bool> defaulted;
        uint64_t count = 0;
        int64_t lines = 0;
        bool whole = false;  // read to its end without a stop, a bad value or a huge repeat
    };
    read = 0;
    more = false;
    std::string_view text = lex.rest();
    if (text.size() > parallel_batch) {
        const size_t nl = text.rfind('\n', parallel_batch);
        // One line longer than a batch cannot be cut safely: read stays 0 and more false, so the
        // caller goes on one value at a time.
        if (nl == std::string_view::npos) return true;
        text = text.substr(0, nl + 1);
    }
    std::vector<Piece> pieces;
    for (size_t at = 0; at < text.size();) {
        // The end moves on to the next line end, so a piece is usually a little longer than
        // parallel_piece and the last one may be shorter.
        size_t end = std::min(text.size(), at + parallel_piece);
        const size_t nl = text.find('\n', end);
        end = nl == std::string_view::npos ? text.size() : nl + 1;
        pieces.push_back({text.substr(at, end - at), {}, {}, 0, 0, false});
        at = end;
    }
    tbb::parallel_for(size_t(0), pieces.size(), [&](size_t index) {
        // A thread writes to its own piece and to nothing shared.
        Piece& piece = pieces[index];
        GrdeclLexer sub(piece.text);
        for (;;) {
            T value{};
            uint64_t repeat = 1;
            const Item item = sub.next_value(value, repeat);
            if (item == Item::End) {
                piece.whole = true;
                break;
            }
            // A slash, a word, a malformed or unacceptable value, or a repeat beyond the room
            // stops the piece with whole still false. That is the normal way an array ends, not an
            // error in itself.
            if ((item != Item::Value && item != Item::Default) || repeat > room ||
                (item == Item::Value && value_problem(kind, value)))
                break;
            piece.runs.emplace_back(value, repeat);
            piece.defaulted.push_back(item == Item::Default);
            piece.count += repeat;
        }
        piece.lines = sub.line() - 1;
    });
    // The pieces read whole, up to the values the array has room for; the lexer of the whole
    // text reads on from there and words any problem at its line.
    size_t used = 0, bytes = 0;
    uint64_t count = 0;
    int64_t lines = 0;
    // Stops at the first piece not read whole, even if later ones were: those may lie behind the
    // array's slash and belong to another keyword. With the slash in the third of five pieces, two
    // are used and the third is read again from its start.
    for (; used < pieces.size() && pieces[used].whole; ++used) {
        // A piece that would overfill the array is left to the loop in read_values(), which finds
        // the exact line of the surplus value.
        if (pieces[used].count > room - count) break;
        count += pieces[used].count;
        bytes += pieces[used].text.size();
        lines += pieces[used].lines;
    }
    more = used == pieces.size();
    if (count == 0) return true;
    // A defaulted last value first, so that a new array has grown to hold them all.
    if (!store(first + size_t(count) - 1, 1, nullptr)) return false;
    // Running sums of the counts: with first = 100 and pieces of 30 and 50 values the starts are
    // 100, 130 and 180, so the threads below write to ranges that do not overlap.
    std::vector<uint64_t> starts(used + 1, first);
    for (size_t i = 0; i < used; ++i) starts[i + 1] = starts[i] + pieces[i].count;
    tbb::parallel_for(size_t(0), used, [&](size_t index) {
        const Piece& piece = pieces[index];
        uint64_t at = starts[index];
        for (size_t r = 0; r < piece.runs.size(); ++r) {
            // The result can be ignored because the store above has already grown the array past
            // the last of these cells.
            store(size_t(at), piece.runs[r].second,
                  piece.defaulted[r] ? nullptr : &piece.runs[r].first);
            at += piece.runs[r].second;
        }
    });
    // Moves the main lexer past the pieces used, with their line ends, so that later messages give
    // the right line.
    lex.advance(bytes, lines);
    read = size_t(count);
    return true;
}

bool GrdeclReader::record(GrdeclLexer& lex, const std::string& keyword, int64_t line,
                          std::vector<Item>& items, bool& empty, int64_t& first_line) {
    items.clear();
    for (;;) {
        const GrdeclLexer::Token t = lex.next();
        // Set again until the first item is stored, so it ends as the line of that item, or of the
        // slash in an empty record.
        if (items.empty()) first_line = t.line;
        switch (t.kind) {
            case Kind::Slash:
                empty = items.empty();
                return true;
            case Kind::End:
                return fail(line, keyword + " is not terminated by '/'");
            case Kind::Unterminated:
                return fail(t.line, "unterminated quoted string");
            case Kind::Quoted:
            case Kind::Word:
                // A quoted or bare word is an item even when its text is empty, unlike "N*"; a
                // star inside it has no special meaning.
                items.push_back({t.text, false});
                break;
            case Kind::Value: {
                // "N*" defaults N items, "N*value" repeats the value.
                const size_t star = t.text.find('*');
                // "2*5" gives two items "5", and "3*" gives three defaulted items with empty text.
                // A star with no count before it is malformed.
                uint64_t repeat = 1;
                std::string_view value = t.text;
                if (star != std::string_view::npos) {
                    auto r = std::from_chars(t.text.data(), t.text.data() + star, repeat);
                    if (r.ec != std::errc{} || r.ptr != t.text.data() + star || repeat < 1)
                        return fail(t.line,
                                    keyword + ": malformed repeat count " + in_quotes(t.text));
                    value = t.text.substr(star + 1);
                }
                // Tested before the insert, so that a huge repeat count is refused without
                // allocating for it. The inner min keeps the subtraction from wrapping.
                if (repeat > max_record_items - std::min(items.size(), max_record_items))
                    return fail(t.line, keyword + ": too many items in a record");
                items.insert(items.end(), repeat, Item{value, value.empty()});
                break;
            }
        }
        if (items.size() > max_record_items)
            return fail(t.line, keyword + ": too many items in a record");
    }
}

bool GrdeclReader::item_int(const std::vector<Item>& items, size_t index, int fallback,
                            const std::string& what, int64_t line, int& out) {
    // An item past the end of the record counts as defaulted, so trailing items may be left out.
    if (index >= items.size() || items[index].is_default) {
        out = fallback;
        return true;
    }
    const std::string_view s = items[index].text;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be an integer: "3.0" is refused here, although an integer array accepts
    // it.
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size())
        return fail(line, what + ": malformed integer " + in_quotes(s));
    return true;
}

bool GrdeclReader::item_box(const std::vector<Item>& items, size_t first, const std::string& what,
                            int64_t line, Box& out) {
    // Limits left out come from the BOX in force, or from the whole grid without one, so an
    // operation inside a BOX applies to that box unless it names its own.
    const Box current = box_set_ ? box_ : full_box();
    const int fallback[6] = {current.i1, current.i2, current.j1,
                             current.j2, current.k1, current.k2};
    const int limit[6] = {deck_->ni, deck_->ni, deck_->nj, deck_->nj, deck_->nk, deck_->nk};
    int v[6];
    for (size_t i = 0; i < 6; ++i) {
        // The deck counts cells from 1 and Box from 0, hence the + 1 on the fallback and the
        // decrement below. In a 10 x 5 x 3 grid without a BOX, "2 4 1 2" becomes I 1 to 3, J 0 to
        // 1 and K 0 to 2.
        if (!item_int(items, first + i, fallback[i] + 1, what, line, v[i])) return false;
        if (v[i] < 1 || v[i] > limit[i])
            return fail(line, what + ": box limit " + std::to_string(v[i]) + " outside the grid");
        --v[i];
    }
    // Both ends belong to the box, so equal limits are allowed and select a single layer, row or
    // column.
    if (v[0] > v[1] || v[2] > v[3] || v[4] > v[5])
        return fail(line, what + ": box limits in the wrong order");
    if (items.size() > first + 6) return fail(line, what + ": too many items in a record");
    out = {v[0], v[1], v[2], v[3], v[4], v[5]};
    return true;
}

}  // namespace Orvane
