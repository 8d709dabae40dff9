/*
 * Runs command texts against a table of verbs. A text enters through CommandExecuterAction,
 * reaches the executer held by the single CommandLib, is recorded and parsed as a whole, and then
 * has its commands looked up and run one by one. Failure comes back as false, while a cancelled
 * job arrives as an exception that ends the rest of the text. Listeners hear only of the outermost
 * text, after it has run.
 */
#include "CommandLib.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "CommandParser.h"
#include "CoreVerbs.h"
#include "JobCancelled.h"
#include "KeepLast.h"
#include "Logger.h"

namespace Orvane {

CommandLib* CommandLib::instance() {
    static CommandLib lib;
    return &lib;
}

CommandLib::CommandLib() : executer_(new CommandExecuter) {
    // The library is passed as an argument because calling instance() from here would re-enter the
    // initialisation of its own static.
    register_core_verbs(*this);
}

void CommandLib::register_verb(const std::string& verb, CommandVerb run) {
    verbs_[verb] = std::move(run);
}

std::vector<std::string> CommandLib::verbs() const {
    std::vector<std::string> names;
    for (const auto& [name, run] : verbs_) names.push_back(name);
    return names;
}

bool CommandLib::run(const Command& command) const {
    auto it = verbs_.find(command.verb);
    if (it == verbs_.end()) {
        Logger::error("Unknown command \"%1\"\n", command.verb);
        return false;
    }
    // Verbs build what they make before they register it, so a verb that runs out of memory
    // has changed nothing: it fails like any refused command and the session goes on.
    try {
        return it->second(command);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    Logger::error("%1: not enough memory for this command; nothing was changed\n", command.verb);
    return false;
}

void CommandExecuter::add_listener(CommandListener* listener) {
    listeners_.push_back(listener);
}

void CommandExecuter::remove_listener(CommandListener* listener) {
    std::erase(listeners_, listener);
}

bool CommandExecuter::run_cmd(const std::string& text) {
    const size_t nul = text.find('\0');
    const std::string recorded = nul == std::string::npos ? text : text.substr(0, nul);
    // Recorded before it runs, so a refused text is in the history too, and texts sent by a
    // running command come after the one that sent them.
    history_.push_back(recorded);
    keep_last(history_, max_kept, dropped_);
    bool ok = false;
    {
        // Lowers the depth on every way out, including an exception, which would otherwise leave
        // running() true.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{++depth_};
        ok = run_text(recorded);
    }
    if (depth_ == 0) {
        // The loop walks a copy, so a listener that adds or removes listeners while being told
        // does not invalidate it.
        const auto listeners = listeners_;
        for (CommandListener* l : listeners) l->command_run(recorded, ok);
    }
    return ok;
}

bool CommandExecuter::run_text(const std::string& recorded) {
    CommandLib* lib = CommandLib::instance();
    CommandParser parser([lib](const std::string& verb) { return lib->has_verb(verb); });
    std::vector<Command> commands;
    std::string error;
    if (!parser.parse(recorded, commands, error)) {
        Logger::error("Command refused: %1\n", error);
        return false;
    }
    bool ok = true;
    for (const Command& c : commands) {
        try {
            // The call stands before `&& ok`, so a failed command does not keep the later ones
            // from running.
            ok = lib->run(c) && ok;
        } catch (const JobCancelled&) {
            // The rest of the text is cancelled with it: the user asked to stop.
            Logger::warning("Command \"%1\" cancelled: nothing was changed\n", c.verb);
            return false;
        }
    }
    return ok;
}

bool CommandExecuter::run_cmd(const std::ostringstream& stream, void*) {
    return run_cmd(stream.str());
}

bool CommandExecuterAction::execute(const std::ostringstream& stream) {
    return CommandLib::instance()->cmd_executer()->run_cmd(stream);
}

bool CommandExecuterAction::execute(const std::string& text) {
    return CommandLib::instance()->cmd_executer()->run_cmd(text);
}

}  // namespace Orvane
