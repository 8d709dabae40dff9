/*
 * Runs a script line by line through the command executer and writes logged messages to a stream.
 * For each line, run_script drops the comment, fills in the ${NAME} values and hands the result to
 * `run`; the first failure ends the script. The runner listens to the Logger from construction to
 * destruction, and the errors counted there let `run` fail a command that returned true but logged
 * an error. Values have to be set before a line that uses them is expanded.
 */
#include "CommandRunner.h"

#include <istream>
#include <ostream>

#include "CommandLib.h"
#include "Logger.h"
#include "PercentageJobTracer.h"

namespace Orvane {

namespace {

bool is_name_char(char c, bool first) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           (!first && c >= '0' && c <= '9');
}

bool is_name(const std::string& s) {
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (!is_name_char(s[i], i == 0)) return false;
    return true;
}

// The line up to a "#" outside double quotes.
std::string without_comment(const std::string& line) {
    // The quote state starts afresh on each line; a "#" within quotes is kept as part of the
    // value.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

bool is_blank_text(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

CommandRunner::CommandRunner(std::ostream& err, MessageLevel shown) : err_(err), shown_(shown) {
    Logger::instance()->add_listener(this);
}

CommandRunner::~CommandRunner() {
    // Undoes the registration made in the constructor, so that the Logger does not go on calling a
    // destroyed listener.
    Logger::instance()->remove_listener(this);
}

void CommandRunner::message_logged(const Message& message) {
    // Counted before the level filter, so an error that is not shown still makes the command fail.
    if (message.level >= MessageLevel::Error) ++errors_;
    if (message.level < shown_) return;
    err_ << level_name(message.level) << ": ";
    if (!message.source.empty()) err_ << message.source << ":" << message.line << ": ";
    err_ << message.text;
    if (message.text.empty() || message.text.back() != '\n') err_ << '\n';
    err_.flush();
}

bool CommandRunner::run(const std::string& text) {
    // Comparing with the count from before the command keeps earlier errors from failing this one.
    const int errors_before = errors_;
    const bool ok = CommandExecuterAction::execute(text);
    return ok && errors_ == errors_before;
}

bool CommandRunner::set_value(const std::string& assignment, std::string& error) {
    const size_t eq = assignment.find('=');
    // Without a "=", eq is npos and this takes the whole text; the next test refuses it.
    const std::string name = assignment.substr(0, eq);
    if (eq == std::string::npos || !is_name(name)) {
        error = "\"" + assignment + "\" is not NAME=VALUE (NAME of letters, digits and _)";
        return false;
    }
    // Only the first "=" separates, so "A=b=c" gives A the value "b=c". An empty value is
    // accepted, and setting a name again replaces its value.
    values_[name] = assignment.substr(eq + 1);
    return true;
}

bool CommandRunner::expand(const std::string& line, std::string& out, std::string& error) const {
    out.clear();
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        // At the end of the line compare sees just the one character left, so a final "$" is
        // copied as it stands.
        if (line.compare(i, 2, "${") != 0) {
            out += line[i];
            continue;
        }
        const size_t close = line.find('}', i + 2);
        // A missing "}" becomes an empty name, which is_name refuses, so `close` is a valid
        // position from there on.
        const std::string name =
            close == std::string::npos ? std::string() : line.substr(i + 2, close - i - 2);
        if (!is_name(name)) {
            error = "malformed ${NAME} in \"" + line + "\"";
            return false;
        }
        const auto it = values_.find(name);
        if (it == values_.end()) {
            error = "${" + name + "} has no value (give --set " + name + "=VALUE)";
            return false;
        }
        for (char c : it->second) {
            // A value is one word of the command, or a part of a quoted one.
            const bool control = (unsigned char)c < 0x20 || c == 0x7f;
            if (c == '"' || c == ';' || control || (!quoted && c == ' ')) {
                error = "the value of " + name + " (\"" + it->second + "\") holds " +
                        (control    ? std::string("a control character")
                         : c == ' ' ? std::string("a blank outside double quotes")
                                    : "'" + std::string(1, c) + "'") +
                        ", which would change the command";
                return false;
            }
        }
        // The value is copied without being scanned again, so a "${" inside it stays literal.
        out += it->second;
        // Leaves i on the closing brace, and the loop's increment steps past it.
        i = close;
    }
    return true;
}

bool CommandRunner::run_script(std::istream& in, const std::string& name) {
    std::string line;
    long long number = 1;
    // A stop asked for after a command's last safe point still ends the script, before the next
    // line is run or while one is awaited.
    auto interrupted = [&] {
        if (!PercentageJobTracer::stop_all_requested()) return false;
        Logger::error("%1:%2: stopped: interrupted\n", name, number);
        return true;
    };
    for (;; ++number) {
        if (interrupted()) return false;
        if (!std::getline(in, line)) break;
        const std::string where = name + ":" + std::to_string(number) + ": ";
        // The comment goes before the values are filled in: a "#" inside a value does not start a
        // comment, and a ${NAME} within a comment needs no value.
        const std::string text = without_comment(line);
        if (is_blank_text(text)) continue;
        std::string command, error;
        if (!expand(text, command, error)) {
            Logger::error("%1%2\n", where, error);
            return false;
        }
        if (!run(command)) {
            Logger::error("%1stopped: this command failed\n", where);
            return false;
        }
    }
    // A stop may arrive while getline waits for input that then ends; it must count as an
    // interruption, not as a finished script.
    if (interrupted()) return false;
    // getline ends the loop both at the end of the input and on a read error; only the latter sets
    // bad().
    if (in.bad()) {
        Logger::error("%1: cannot read the script\n", name);
        return false;
    }
    return true;
}

}  // namespace Orvane
