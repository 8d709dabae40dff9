#pragma once
#include <string>
#include <vector>

namespace Orvane {

// One parsed command: "orvane [on TYPE NAME] VERB ARGS...".
struct Command {
    std::string text;         // the command as written, without the ';'
    std::string object_type;  // empty unless "on TYPE NAME"
    std::string object_name;
    std::string verb;               // the verb's words joined by one blank
    std::vector<std::string> args;  // the tokens after the verb, quotes removed
};

}  // namespace Orvane
