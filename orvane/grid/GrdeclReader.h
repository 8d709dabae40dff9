#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "GrdeclDeck.h"
#include "GrdeclLexer.h"
#include "GridFootprint.h"

namespace Orvane {

// Reads Eclipse GRDECL text: SPECGRID or DIMENS, COORD, ZCORN, ACTNUM, MAPUNITS, MAPAXES,
// GRIDUNIT, GDORIENT, the cell keywords of
// grdecl_keyword_type(), INCLUDE, BOX / ENDBOX, and COPY, MULTIPLY, ADD, EQUALS. Other
// keywords are skipped with one warning per name. The rest of a keyword's line is ignored, as
// simulators do. A keyword's data runs to "/"; a skipped keyword's data runs to the next word
// in the first column of a line, as keywords are written there. "N*" leaves the cells as they
// were (see GrdeclDeck for a first definition).
//
// Never throws: on failure the methods return false, leave `deck` untouched and error() names
// the file and the line.
class GrdeclReader {
  public:
    struct Error {
        std::string file;
        int64_t line = 0;
        std::string message;
        std::string text() const;  // "file:line: message"
    };

    bool read_file(const std::string& path, GrdeclDeck& deck);
    // INCLUDE paths in `text` are taken relative to `include_dir`.
    bool read_buffer(std::string_view text, GrdeclDeck& deck, const std::string& name = "<buffer>",
                     const std::string& include_dir = ".");
    const Error& error() const { return error_; }

    // Grids with more cells are refused before anything is allocated for them.
    void set_max_cells(uint64_t max_cells) { max_cells_ = max_cells; }
    // One read opens at most `files` included files and reads at most `bytes` in all, so
    // that a file that includes another twice per level cannot make it run for hours. Nor does
    // it read more than repeat_limit times the text of the distinct files named (and
    // repeat_slack bytes), which a deck including its pieces once or a few times never does.
    static constexpr uint64_t repeat_limit = 8;
    static constexpr uint64_t repeat_slack = uint64_t(1) << 20;
    void set_include_limits(uint64_t files, uint64_t bytes) {
        max_included_files_ = files;
        max_bytes_ = bytes;
    }

  private:
    struct Box {
        int i1 = 0, i2 = -1, j1 = 0, j2 = -1, k1 = 0, k2 = -1;  // 0-based, inclusive
        size_t size() const {
            return size_t(i2 - i1 + 1) * size_t(j2 - j1 + 1) * size_t(k2 - k1 + 1);
        }
    };
    struct Item {
        std::string_view text;
        bool is_default = false;
    };
    // A cell array of either type; ACTNUM is an integer one.
    struct Array {
        std::vector<double>* real = nullptr;
        std::vector<int>* ints = nullptr;
        explicit operator bool() const { return real || ints; }
    };

    bool read(std::string_view text, GrdeclDeck& deck, const std::string& name,
              const std::filesystem::path& include_dir);
    bool parse(std::string_view text, const std::string& file, const std::filesystem::path& dir);
    bool keyword(GrdeclLexer& lex, const GrdeclLexer::Token& kw, const std::string& name,
                 GrdeclLexer::Token& next);
    bool skip_unknown(GrdeclLexer& lex, const GrdeclLexer::Token& kw, const std::string& name,
                      GrdeclLexer::Token& next);
    bool include(GrdeclLexer& lex, int64_t line, const std::filesystem::path& dir);
    bool dimensions(GrdeclLexer& lex, const std::string& name, int64_t line);
    bool box(GrdeclLexer& lex, int64_t line);
    // MAPUNITS, MAPAXES, GRIDUNIT, GDORIENT: kept with the deck as given.
    bool map_keyword(GrdeclLexer& lex, const std::string& name, int64_t line);
    bool operation(GrdeclLexer& lex, const std::string& name, int64_t line);
    bool operation_record(const std::string& op, const std::vector<Item>& items, int64_t line);
    // A keyword's values into a new array of `total` values, grown as they arrive: a short
    // text cannot make the reader allocate for a large grid. Defaulted values are `fill`.
    template <class T>
    bool read_new_array(GrdeclLexer& lex, const std::string& name, int64_t line, size_t total,
                        T fill, std::vector<T>& out);
    // A keyword's values into the cells of `region` of an existing array.
    template <class T>
    bool read_array(GrdeclLexer& lex, const std::string& name, int64_t line, std::vector<T>& dst,
                    const Box& region);
    // One record of `total` values up to "/": store(first, n, value) puts n copies of *value
    // (null for a defaulted value) from the first-th value on, and returns false when it failed.
    template <class T, class Store>
    bool read_values(GrdeclLexer& lex, const std::string& name, int64_t line, size_t total,
                     Store store);
    // What the values of a keyword may be: finite geometry, finite cell values within float
    // range (cells keep floats), or 0 and 1 for the activity.
    enum class Values { Geometry, Cells, Activity };
    static Values values_of(const std::string& name);
    // The next values of a large array read on all threads, at most `room`, the first of them
    // stored as value `first`; `read` says how many. Stops before anything the values cannot
    // be, for read_values() to word it at its line; `more` says whether they may go on.
    template <class T, class Store>
    bool read_parallel(GrdeclLexer& lex, Values kind, size_t room, size_t first, Store& store,
                       size_t& read, bool& more);
    // Why a value cannot enter a keyword of that kind; null when it can.
    static const char* value_problem(Values kind, double value);
    static const char* value_problem(Values kind, int value);
    // The first cell of the box whose value of `target` cannot be right, after an operation.
    bool check_box(const std::string& op, const std::string& target, const Box& b, int64_t line);
    bool record(GrdeclLexer& lex, const std::string& keyword, int64_t line,
                std::vector<Item>& items, bool& empty, int64_t& first_line);
    bool item_int(const std::vector<Item>& items, size_t index, int fallback,
                  const std::string& what, int64_t line, int& out);
    bool item_box(const std::vector<Item>& items, size_t first, const std::string& what,
                  int64_t line, Box& out);
    bool need_dimensions(const std::string& name, int64_t line);
    Box full_box() const;
    Array array(const std::string& name);
    // A new array of the whole grid at its default, for `given` values about to be written
    // into it by `what`.
    bool make_array(const std::string& name, size_t given, const std::string& what, int64_t line);
    // Whether `bytes` for the `values` of `name` fit in the free memory; else fails.
    bool fits(const std::string& name, int64_t line, size_t values, uint64_t bytes);
    void warn(int64_t line, const std::string& message);
    bool fail(int64_t line, const std::string& message);
    // Tells the running command's progress report how far the outermost file is read, and stops
    // there when it was cancelled.
    void report_progress(const GrdeclLexer& lex);

    uint64_t max_cells_ = GridFootprint::max_cells;
    uint64_t max_included_files_ = 1000;
    uint64_t max_bytes_ = uint64_t(64) << 30;
    Error error_;
    // State of one read.
    GrdeclDeck* deck_ = nullptr;
    std::string file_;
    std::vector<std::filesystem::path> include_stack_;
    std::set<std::string> warned_;
    Box box_;
    bool box_set_ = false;
    bool ended_ = false;
    uint64_t included_files_ = 0;
    uint64_t bytes_read_ = 0;
    uint64_t distinct_bytes_ = 0;  // of the files named, each counted once
    std::set<std::filesystem::path> named_;
    const GrdeclLexer* outer_lex_ = nullptr;
    std::vector<const GrdeclLexer*> lexers_;  // of the files being read, the outermost first
    uint64_t values_read_ = 0;                // given in the text, repeats and boxes expanded
    size_t outer_size_ = 0;
};

}  // namespace Orvane
