/*
 * Turns a command text into Command records in three stages: the text is split at semicolons, each
 * piece into tokens, and the tokens into an optional object, a verb and its arguments. The
 * splitter leaves quotes in place because the tokenizer still needs them; only the tokenizer
 * removes them. The predicate given at construction decides which words form a verb. One bad piece
 * empties the whole result, so a caller never receives part of a text.
 */
#include "CommandParser.h"

namespace Orvane {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::vector<std::string> CommandParser::split_commands(std::string_view text) {
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::vector<std::string> pieces;
    std::string current;
    bool quoted = false;
    for (char c : text) {
        // A quote cannot be escaped; each one toggles the state. An unterminated quote therefore
        // swallows the semicolons after it, and tokenize refuses the piece.
        if (c == '"') quoted = !quoted;
        if (c == ';' && !quoted) {
            pieces.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // Added even when empty, as after a final semicolon; parse skips blank pieces.
    pieces.push_back(current);
    return pieces;
}

bool CommandParser::tokenize(std::string_view command, std::vector<std::string>& tokens,
                             std::string& error) {
    size_t i = 0;
    while (i < command.size()) {
        if (is_blank(command[i])) {
            ++i;
            continue;
        }
        std::string token;
        if (command[i] == '"') {
            // The search starts after the opening quote, so two adjacent quotes give an empty
            // token, which is kept as a value.
            const size_t close = command.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "unterminated double quote";
                return false;
            }
            token = std::string(command.substr(i + 1, close - i - 1));
            i = close + 1;
            // Without this check, "a"b would quietly become the two tokens a and b.
            if (i < command.size() && !is_blank(command[i])) {
                error = "a quoted value must be followed by a blank";
                return false;
            }
        } else {
            const size_t start = i;
            while (i < command.size() && !is_blank(command[i])) {
                if (command[i] == '"') {
                    error = "double quote inside a word";
                    return false;
                }
                ++i;
            }
            token = std::string(command.substr(start, i - start));
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

bool CommandParser::parse(std::string_view text, std::vector<Command>& commands,
                          std::string& error) const {
    commands.clear();
    for (const std::string& piece : split_commands(text)) {
        bool blank = true;
        for (char c : piece)
            if (!is_blank(c)) blank = false;
        if (blank) continue;
        Command command;
        if (!parse_one(piece, command, error)) {
            error = "\"" + piece + "\": " + error;
            commands.clear();
            return false;
        }
        commands.push_back(std::move(command));
    }
    // Reached with an empty text or one of blanks and semicolons only, which counts as an error.
    if (commands.empty()) {
        error = "no command";
        return false;
    }
    return true;
}

bool CommandParser::parse_one(const std::string& text, Command& command, std::string& error) const {
    std::vector<std::string> tokens;
    if (!tokenize(text, tokens, error)) return false;
    size_t t = 0;
    if (tokens.empty() || tokens[t] != "orvane") {
        error = "a command starts with \"orvane\"";
        return false;
    }
    ++t;
    if (t < tokens.size() && tokens[t] == "on") {
        // Both t + 1 and t + 2 must be valid positions: "orvane on grid" has 3 tokens and t = 1,
        // so 3 >= 3 refuses it.
        if (t + 2 >= tokens.size()) {
            error = "\"on\" needs a type and a name";
            return false;
        }
        command.object_type = tokens[t + 1];
        command.object_name = tokens[t + 2];
        t += 3;
    }
    // The longest sequence of words that is a known verb.
    std::string words, verb;
    size_t verb_end = t;
    // Tries every prefix up to the last token and keeps the latest match, because the first words
    // of a long verb need not be a verb themselves. With "destroy objects" known, "destroy" alone
    // fails, the second word matches, and verb_end then points at the first argument. An argument
    // that happens to complete a longer verb is taken as part of it.
    for (size_t w = t; w < tokens.size(); ++w) {
        words += (w == t ? "" : " ") + tokens[w];
        if (is_verb_(words)) verb = words, verb_end = w + 1;
    }
    if (verb.empty()) {
        error = t < tokens.size() ? "unknown command \"" + tokens[t] + "\"" : "no verb";
        return false;
    }
    command.text = text;
    command.verb = verb;
    command.args.assign(tokens.begin() + long(verb_end), tokens.end());
    return true;
}

}  // namespace Orvane
