#pragma once
#include <iosfwd>
#include <map>
#include <string>

#include "Message.h"
#include "MessageListener.h"

namespace Orvane {

// Runs host command lines without a window, for the application's --command and --batch
// modes: every message from `shown` up is printed to `err` as "level: text", and a command
// fails when the executer refuses it or when it reports an error.
class CommandRunner : private MessageListener {
  public:
    CommandRunner(std::ostream& err, MessageLevel shown);
    ~CommandRunner() override;
    CommandRunner(const CommandRunner&) = delete;
    CommandRunner& operator=(const CommandRunner&) = delete;

    // One text of commands joined by ';'.
    bool run(const std::string& text);

    // "NAME=VALUE", filling ${NAME} in scripts; false, with `error`, when malformed.
    bool set_value(const std::string& assignment, std::string& error);

    // A script: one command text per line, "#" starts a comment outside double quotes, blank
    // lines are skipped, ${NAME} takes the value set for NAME. Stops at the first line that
    // fails, saying which; `name` is the script's name in that message.
    bool run_script(std::istream& in, const std::string& name);

    // `line` with its ${NAME} filled in; false, with `error`, for a name without value or a
    // value that would change the command's structure.
    bool expand(const std::string& line, std::string& out, std::string& error) const;

  private:
    void message_logged(const Message& message) override;

    std::ostream& err_;
    MessageLevel shown_;
    int errors_ = 0;
    std::map<std::string, std::string> values_;
};

}  // namespace Orvane
