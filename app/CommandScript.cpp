/*
 * Records the session by listening to the command executer from construction to destruction. Each
 * reported command is logged, the successful ones gather in succeeded_, and the script is built
 * from that list whenever it is asked for or saved.
 */
#include "CommandScript.h"

#include "Answerer.h"
#include "AtomicFile.h"
#include "CommandLib.h"
#include "Logger.h"

namespace OrvaneApp {

CommandScript::CommandScript() {
    Orvane::CommandLib::instance()->cmd_executer()->add_listener(this);
}

CommandScript::~CommandScript() {
    // Without this the executer would keep a pointer to a destroyed listener.
    Orvane::CommandLib::instance()->cmd_executer()->remove_listener(this);
}

void CommandScript::command_run(const std::string& text, bool ok) {
    Orvane::Logger::info("%1 %2\n", ok ? "Command:" : "Command failed:", text);
    // A script line is one text: a line break inside one would split it.
    if (ok && text.find('\n') == std::string::npos) succeeded_ << QString::fromStdString(text);
}

QString CommandScript::text() const {
    QString script = "# The commands of an orvane session; run them with: orvane --batch FILE\n";
    for (const QString& line : succeeded_) script += line + "\n";
    return script;
}

bool CommandScript::save_as() {
    const std::string path = Orvane::Answerer::instance()->save_file_name(
        "session.orvane", "Command scripts (*.orvane *.txt)");
    // An empty path means the user cancelled: nothing is written and the result is false, as after
    // a failed write.
    return !path.empty() && write(QString::fromStdString(path));
}

bool CommandScript::write(const QString& path) {
    std::string error;
    if (!Orvane::AtomicFile::replace(path.toStdString(), text().toStdString(), error)) {
        // A failure is both logged with its cause and returned, so a caller need not report it
        // again.
        Orvane::Logger::error("Save Commands: %1\n", error);
        return false;
    }
    Orvane::Logger::info("Saved %1 commands to %2\n", succeeded_.size(), path.toStdString());
    return true;
}

}  // namespace OrvaneApp
