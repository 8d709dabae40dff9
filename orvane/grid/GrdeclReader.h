#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "GrdeclDeck.h"
#include "GrdeclLexer.h"

namespace Orvane {

// Reads Eclipse GRDECL text: SPECGRID or DIMENS, COORD, ZCORN, ACTNUM, the cell keywords of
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
        int line = 0;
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
    bool include(GrdeclLexer& lex, int line, const std::filesystem::path& dir);
    bool dimensions(GrdeclLexer& lex, const std::string& name, int line);
    bool box(GrdeclLexer& lex, int line);
    bool operation(GrdeclLexer& lex, const std::string& name, int line);
    bool operation_record(const std::string& op, const std::vector<Item>& items, int line);
    template <class T>
    bool read_array(GrdeclLexer& lex, const std::string& name, int line, std::vector<T>& dst,
                    const Box& region);
    // One record up to "/"; `first_line` is the line it starts on.
    template <class T, class Index>
    bool read_values(GrdeclLexer& lex, const std::string& name, int line, T* out, size_t total,
                     Index index);
    bool record(GrdeclLexer& lex, const std::string& keyword, int line, std::vector<Item>& items,
                bool& empty, int& first_line);
    bool item_int(const std::vector<Item>& items, size_t index, int fallback,
                  const std::string& what, int line, int& out);
    bool item_box(const std::vector<Item>& items, size_t first, const std::string& what, int line,
                  Box& out);
    bool need_dimensions(const std::string& name, int line);
    Box full_box() const;
    Array array(const std::string& name, bool create);
    void warn(int line, const std::string& message);
    bool fail(int line, const std::string& message);

    uint64_t max_cells_ = 500'000'000;
    Error error_;
    // State of one read.
    GrdeclDeck* deck_ = nullptr;
    std::string file_;
    std::vector<std::filesystem::path> include_stack_;
    std::set<std::string> warned_;
    Box box_;
    bool box_set_ = false;
    bool ended_ = false;
};

}  // namespace Orvane
