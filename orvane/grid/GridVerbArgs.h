#pragma once
#include <set>
#include <string>
#include <vector>

#include "Command.h"
#include "CommandOptions.h"

namespace Orvane {

class SGrid;

// The options of a grid verb, with the checks the grid verbs share. Every failing check logs
// an error naming the verb and the option.
class GridVerbArgs {
  public:
    // `name_lists` are options whose value is a list of names as a multiple-selection list
    // writes it: names joined by "+" or separated by blanks. Blank-separated names arrive as
    // several tokens; they run up to the next known keyword.
    GridVerbArgs(std::string verb, std::set<std::string> known,
                 std::set<std::string> name_lists = {});

    bool parse(const Command& command);
    const CommandOptions& options() const { return options_; }

    // "first axis", "second axis" or "vertical": 0, 1 or 2.
    bool direction(const std::string& key, int& axis) const;
    // The existing grid named by `key`, else null.
    SGrid* grid(const std::string& key) const;
    // The grid a command "on SGrid NAME" works on, else null.
    SGrid* target_grid(const Command& command) const;
    // A name for a new object: one token and not in use.
    bool new_name(const std::string& key, std::string& out) const;
    // The names of the list option `key` among `available`: all of them when the option is
    // absent or holds `all_word`; an unknown name fails.
    bool names(const std::string& key, const std::string& all_word,
               const std::vector<std::string>& available, std::vector<std::string>& out) const;
    bool fail(const std::string& message) const { return options_.fail(message); }

  private:
    std::set<std::string> known_;
    std::set<std::string> name_lists_;
    CommandOptions options_;
};

}  // namespace Orvane
