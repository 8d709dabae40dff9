#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Command.h"

namespace Orvane {

// Reads the host command language: a text of commands joined by ';' (outside double quotes),
// ending at the first NUL. Tokens are bare words or double-quoted strings.
class CommandParser {
  public:
    // `is_verb` tells whether a sequence of words (joined by one blank) is a known verb; the
    // longest known verb wins.
    explicit CommandParser(std::function<bool(const std::string&)> is_verb)
        : is_verb_(std::move(is_verb)) {}

    // False, with `error` set, when any command of the text is malformed or unknown.
    bool parse(std::string_view text, std::vector<Command>& commands, std::string& error) const;

    // Splits one command into tokens; false on an unterminated quote.
    static bool tokenize(std::string_view command, std::vector<std::string>& tokens,
                         std::string& error);
    // Splits a text at ';' outside double quotes; the text ends at the first NUL.
    static std::vector<std::string> split_commands(std::string_view text);

  private:
    bool parse_one(const std::string& text, Command& command, std::string& error) const;
    std::function<bool(const std::string&)> is_verb_;
};

}  // namespace Orvane
