#pragma once
#include <string>

namespace Orvane {

enum class MessageLevel { Info, Warning, Error, Fatal, Internal };

const char* level_name(MessageLevel level);

// One message as the host keeps it: level and filled-in text; internal errors also carry the
// source name and line.
struct Message {
    MessageLevel level;
    std::string text;
    std::string source;
    int line = 0;
};

}  // namespace Orvane
