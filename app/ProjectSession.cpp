/*
 * Keeps a project's path, its undo history and whether it has unsaved changes. Commands that ran
 * are gathered by verb, and a zero-delay timer then calls flush(), which records them as one undo
 * step. Undo, redo, saving and the question before closing call flush() first, so they start from
 * a settled history. restoring_ keeps the session from recording its own restores and project
 * loads as changes. Saving and opening themselves run as commands.
 */
#include "ProjectSession.h"

#include <QFileInfo>
#include <QTimer>
#include <algorithm>

#include "Answerer.h"
#include "CommandLib.h"
#include "DarezerLib.h"
#include "Logger.h"
#include "MemoryBudget.h"

namespace OrvaneApp {

namespace {

// Undo keeps at most a quarter of the memory free at start, and never more than 2 GiB.
std::uint64_t undo_budget() {
    return std::min<std::uint64_t>(Orvane::MemoryBudget::available() / 4, 2ull << 30);
}

// The verb of a command text, for the Edit menu: "orvane on SGrid G upscale ..." is "upscale".
QString verb_of(const std::string& text) {
    QStringList words = QString::fromStdString(text).split(' ', Qt::SkipEmptyParts);
    if (!words.isEmpty() && words.front() == "orvane") words.pop_front();
    // Skips "on", the type and the object's name, so the verb is next.
    if (words.size() >= 3 && words.front() == "on") words = words.mid(3);
    return words.isEmpty() ? QString() : words.front();
}

const char* const project_filter = "Orvane projects (project.json)";

}  // namespace

ProjectSession::ProjectSession(QObject* parent) : QObject(parent), history_(undo_budget()) {
    Orvane::DarezerLib::instance()->add_observer(this);
    Orvane::CommandLib::instance()->cmd_executer()->add_listener(this);
    start_afresh();
}

ProjectSession::~ProjectSession() {
    Orvane::DarezerLib::instance()->remove_observer(this);
    Orvane::CommandLib::instance()->cmd_executer()->remove_listener(this);
}

QString ProjectSession::name() const {
    return path_.isEmpty() ? tr("untitled") : QFileInfo(path_).fileName();
}

void ProjectSession::start_afresh() {
    pending_ = false;
    changes_.clear();
    history_.reset();
    // Read after the reset, so that the fresh history's own id counts as the saved state.
    saved_id_ = history_.current_id();
    modified_ = false;
    emit stateChanged();
}

void ProjectSession::schedule() {
    // The first notice starts the timer and later ones join it, so an action that raises many
    // notices is recorded once.
    if (restoring_ || pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Inside a running command (its progress report lets events through) the action is
        // not over yet.
        if (Orvane::CommandLib::instance()->cmd_executer()->running()) {
            // Cleared first, or schedule() would take the flush as already planned and return
            // without a new timer.
            pending_ = false;
            return schedule();
        }
        flush();
    });
}

void ProjectSession::command_run(const std::string& text, bool) {
    const QString verb = verb_of(text);
    // A verb is listed once: upscale, rename and upscale again give the label "upscale, rename".
    if (!verb.isEmpty() && !changes_.contains(verb)) changes_ << verb;
    schedule();
}

void ProjectSession::flush() {
    // Makes a late timer harmless: if undo, a save or another flush has already settled the
    // changes, there is nothing left to record.
    if (!pending_) return;
    pending_ = false;
    const std::uint64_t before = history_.current_id();
    const QString label = changes_.isEmpty() ? tr("the last change") : changes_.join(", ");
    changes_.clear();
    const bool undoable = history_.record(label.toStdString());
    // A record that leaves the current id as it was counts as no change. When record() returns
    // false the project is marked modified whatever the id.
    if (!undoable || history_.current_id() != before) modified_ = true;
    emit stateChanged();
}

bool ProjectSession::undo() {
    // A change still waiting becomes a step of its own first. This has to come before restoring_
    // is set, and it makes that change the one that undo takes back.
    flush();
    restoring_ = true;
    const bool ok = history_.undo();
    restored(ok);
    return ok;
}

bool ProjectSession::redo() {
    flush();
    restoring_ = true;
    const bool ok = history_.redo();
    restored(ok);
    return ok;
}

void ProjectSession::restored(bool ok) {
    restoring_ = false;
    pending_ = false;
    changes_.clear();
    // If the id was 5 at the last save and undo brings 5 back, the project is unmodified again. A
    // failed undo or redo leaves the flag alone.
    if (ok) modified_ = history_.current_id() != saved_id_;
    emit stateChanged();
}

bool ProjectSession::write(const QString& path) {
    if (path.contains('"')) {
        Orvane::Logger::error(
            "The file name %1 holds a double quote, which a command cannot carry\n",
            path.toStdString());
        return false;
    }
    // Done before the save, so that changes made until now are in the history when its id is taken
    // as the saved one.
    flush();
    if (!Orvane::CommandExecuterAction::execute("orvane save_project file \"" + path.toStdString() +
                                                "\""))
        return false;
    path_ = path;
    saved_id_ = history_.current_id();
    modified_ = false;
    // The save is itself a command and may have scheduled a flush; dropping it keeps the save out
    // of the undo steps.
    pending_ = false;
    changes_.clear();
    emit stateChanged();
    return true;
}

bool ProjectSession::save() {
    return path_.isEmpty() ? save_as() : write(path_);
}

bool ProjectSession::save_as() {
    const std::string path = Orvane::Answerer::instance()->save_file_name(
        (path_.isEmpty() ? tr("project") : path_).toStdString(), project_filter);
    // An empty name means that no file was chosen, and counts as not saved.
    return !path.empty() && write(QString::fromStdString(path));
}

bool ProjectSession::open() {
    if (!may_close()) return false;
    const std::string path =
        Orvane::Answerer::instance()->open_file_name(path_.toStdString(), project_filter);
    return !path.empty() && open_path(QString::fromStdString(path));
}

// Does not ask about unsaved changes; open() does that through may_close() before it comes here.
bool ProjectSession::open_path(const QString& given) {
    // The file dialog may hand over the description inside the folder.
    QString path = given;
    if (QFileInfo(path).fileName() == "project.json") path = QFileInfo(path).absolutePath();
    if (path.contains('"')) {
        Orvane::Logger::error(
            "The file name %1 holds a double quote, which a command cannot carry\n",
            path.toStdString());
        return false;
    }
    restoring_ = true;
    const bool ok = Orvane::CommandExecuterAction::execute("orvane open_project file \"" +
                                                           path.toStdString() + "\"");
    restoring_ = false;
    // A failed open leaves the path, the history and the modified flag as they were.
    if (!ok) return false;
    path_ = path;
    start_afresh();
    return true;
}

bool ProjectSession::may_close() {
    flush();
    if (!modified_) return true;
    const int answer = Orvane::Answerer::instance()->question(
        tr("Unsaved changes").toStdString(),
        tr("The project %1 has changes that are not saved. Save them?").arg(name()).toStdString(),
        {tr("Save").toStdString(), tr("Discard").toStdString(), tr("Cancel").toStdString()}, 0, 2);
    // Choosing Save lets the caller go on only if the save worked, so leaving the file dialog
    // without a name also stops the closing. Of the other answers only Discard goes on.
    if (answer == 0) return save();
    return answer == 1;
}

}  // namespace OrvaneApp
