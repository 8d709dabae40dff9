#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Orvane {

// One keyword of a simulation deck as written: its name, the section it sits in, where it
// starts, and its data lines up to the next keyword, unchanged (comments included).
struct DeckKeyword {
    std::string name;
    std::string section;  // RUNSPEC, GRID, EDIT, PROPS, REGIONS, SOLUTION, SUMMARY or SCHEDULE
    std::string file;
    int64_t line = 0;
    std::vector<std::string> lines;
    std::string where() const { return file + ":" + std::to_string(line); }
    // The data lines joined, each ending with a newline.
    std::string data() const;
};

// Splits a simulation deck (a DATA file) into its keywords, with INCLUDE files read in place
// (paths relative to the deck's folder, as simulators take them). A keyword starts a line in its
// first column; TITLE's one data line is never a keyword. Data runs to the next keyword, so that
// keywords this program does not know pass through as written.
class DataDeckScanner {
  public:
    // False, with error(), when the deck or an included file cannot be read.
    bool scan(const std::string& path, std::vector<DeckKeyword>& keywords);
    const std::string& error() const { return error_; }

    static bool is_section(const std::string& name);

  private:
    bool scan_file(const std::string& path, int depth);

    std::string error_;
    std::string folder_;
    std::string section_;
    std::vector<DeckKeyword>* out_ = nullptr;
};

}  // namespace Orvane
