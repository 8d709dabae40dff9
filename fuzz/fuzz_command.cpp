// Feeds arbitrary texts to the command language reader and to the option checks every verb
// uses. Nothing may crash, hang or read out of bounds; a text that parses must keep its
// verbs and tokens within what it was given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommandOptions.h"
#include "CommandParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const std::vector<std::string> verbs = {"update",
                                                   "update all cameras",
                                                   "destroy objects",
                                                   "set attribute",
                                                   "sgrid_merge_multiple_sections",
                                                   "sgrid_subdivide_multiple_sections"};
    Orvane::CommandParser parser([](const std::string& verb) {
        for (const auto& v : verbs)
            if (v == verb) return true;
        return false;
    });
    std::vector<Orvane::Command> commands;
    std::string error;
    if (!parser.parse(text, commands, error)) {
        if (!commands.empty()) __builtin_trap();  // a refused text yields nothing to run
        return 0;
    }
    for (const Orvane::Command& c : commands) {
        if (c.text.size() > text.size()) __builtin_trap();
        Orvane::CommandOptions options(
            c.verb, {"name", "sgrid", "sections", "percentile", "copy_regions", "regions"});
        if (!options.parse(c.args)) continue;
        int i = 0;
        bool b = false;
        double d = 0;
        std::vector<int> list;
        std::string s;
        options.get_int("name", i, 0);
        options.get_bool("copy_regions", b, false);
        options.get_double("percentile", d, 0);
        options.get_int_list("sections", list);
        options.require_name("sgrid", s);
        options.get_name_list("regions");
    }
    return 0;
}
