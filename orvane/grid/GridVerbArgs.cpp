/*
 * Reads and checks the option values of a verb on top of CommandOptions. parse comes first: it
 * regroups the command's tokens so that a list of names becomes one value, and the other methods
 * then read from options_. They report a problem through fail and return false or null, so a
 * caller can simply stop. Grids and names in use are looked up in DarezerLib at the time of the
 * call.
 */
#include "GridVerbArgs.h"

#include <algorithm>

#include "DarezerLib.h"
#include "SGrid.h"
#include "Strings.h"

namespace Orvane {

// Members are initialised in the order the class declares them, so known_ copies the set before
// options_ takes it by move. Declaring options_ first would leave known_ empty and parse without
// its stop words.
GridVerbArgs::GridVerbArgs(std::string verb, std::set<std::string> known,
                           std::set<std::string> name_lists)
    : known_(known),
      name_lists_(std::move(name_lists)),
      options_(std::move(verb), std::move(known)) {}

bool GridVerbArgs::parse(const Command& command) {
    std::vector<std::string> args;
    for (size_t i = 0; i < command.args.size(); ++i) {
        args.push_back(command.args[i]);
        // Tokens go in pairs: the value after an ordinary key is copied unexamined, so a value
        // spelled like a list option is not taken for one. A key at the very end goes on alone.
        if (!name_lists_.count(command.args[i]) || i + 1 >= command.args.size()) {
            if (i + 1 < command.args.size()) args.push_back(command.args[++i]);
            continue;
        }
        std::string joined;
        // With "grids" a list option and "into" a known key, grids A B into C becomes grids, "A
        // B", into, C. A known key right after the list option gives an empty value.
        while (i + 1 < command.args.size() && !known_.count(command.args[i + 1]))
            joined += (joined.empty() ? "" : " ") + command.args[++i];
        args.push_back(joined);
    }
    return options_.parse(args);
}

bool GridVerbArgs::direction(const std::string& key, int& axis) const {
    std::string text;
    if (!options_.require_text(key, text)) return false;
    static const char* const words[3] = {"first axis", "second axis", "vertical"};
    // The output is the loop counter itself, so after an unknown word it is left at 3; use it only
    // when the result is true.
    for (axis = 0; axis < 3; ++axis)
        if (text == words[axis]) return true;
    return fail("option \"" + key +
                "\" must be \"first axis\", \"second axis\" or \"vertical\", not \"" + text + "\"");
}

SGrid* GridVerbArgs::grid(const std::string& key) const {
    std::string name;
    if (!options_.require_name(key, name)) return nullptr;
    SGrid* g = DarezerLib::instance()->find_sgrid(name);
    if (!g) fail("no SGrid named " + name);
    return g;
}

SGrid* GridVerbArgs::target_grid(const Command& command) const {
    if (command.object_type != SGrid::type_name_static()) {
        fail("needs \"on SGrid NAME\"");
        return nullptr;
    }
    SGrid* g = DarezerLib::instance()->find_sgrid(command.object_name);
    if (!g) fail("no SGrid named " + command.object_name);
    return g;
}

bool GridVerbArgs::new_name(const std::string& key, std::string& out) const {
    if (!options_.require_name(key, out)) return false;
    if (DarezerLib::instance()->exists(out))
        return fail("an object named " + out + " already exists");
    return true;
}

bool GridVerbArgs::names(const std::string& key, const std::string& all_word,
                         const std::vector<std::string>& available,
                         std::vector<std::string>& out) const {
    out.clear();
    const std::vector<std::string> listed = options_.get_name_list(key);
    if (!options_.has(key) || std::find(listed.begin(), listed.end(), all_word) != listed.end()) {
        out = available;
        return true;
    }
    for (const std::string& name : listed) {
        if (std::find(available.begin(), available.end(), name) == available.end())
            return fail("option \"" + key + "\": unknown name " + name);
        // Repeats are dropped and the order given is kept: A, B, A yields A, B. After an unknown
        // name, out may hold the names before it.
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    return true;
}

}  // namespace Orvane
