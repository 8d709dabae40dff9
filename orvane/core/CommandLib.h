#pragma once
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Command.h"
#include "CommandListener.h"

namespace Orvane {

class CommandExecuter;

// A verb checks all its options and objects before it changes anything; false after an error.
using CommandVerb = std::function<bool(const Command&)>;

// The host command language: verbs registered by name, and the executer that runs texts.
class CommandLib {
  public:
    static CommandLib* instance();

    // Registers a verb (one or more words, e.g. "destroy objects"); replaces an older one.
    void register_verb(const std::string& verb, CommandVerb run);
    bool has_verb(const std::string& verb) const { return verbs_.count(verb) != 0; }
    std::vector<std::string> verbs() const;
    CommandExecuter* cmd_executer() const { return executer_; }

    // Runs a verb directly (used by the executer).
    bool run(const Command& command) const;

  private:
    CommandLib();
    std::map<std::string, CommandVerb> verbs_;
    CommandExecuter* executer_;
};

// Runs command texts. Every text that reaches it is recorded in order; the last max_kept (and
// at most a quarter more) are kept, so that a long session stays bounded. A text whose
// commands do not all parse runs nothing.
class CommandExecuter {
  public:
    bool run_cmd(const std::string& text);
    bool run_cmd(const std::ostringstream& stream, void* action = nullptr);

    static constexpr size_t max_kept = 10000;
    const std::vector<std::string>& history() const { return history_; }
    // Texts dropped from the front since the last clear_history().
    size_t dropped() const { return dropped_; }
    void clear_history() {
        history_.clear();
        dropped_ = 0;
    }

    // True while a command text runs (its progress report may let the window's events through).
    bool running() const { return depth_ > 0; }
    void add_listener(CommandListener* listener);
    void remove_listener(CommandListener* listener);

  private:
    bool run_text(const std::string& text);

    std::vector<std::string> history_;
    size_t dropped_ = 0;
    std::vector<CommandListener*> listeners_;
    int depth_ = 0;  // texts running, the outermost first
};

// The plug-in's way into the executer.
class CommandExecuterAction {
  public:
    static bool execute(const std::ostringstream& stream);
    static bool execute(const std::string& text);
};

}  // namespace Orvane
