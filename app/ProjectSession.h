#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include "CommandListener.h"
#include "ModelHistory.h"
#include "RegistryObserver.h"

namespace OrvaneApp {

// The user's work in the window: the project file it is kept in, whether it changed since it
// was saved, and the undo history. Every change of the model, by a command or a dialog, becomes
// one step of the history once the user action that made it is over (the event loop is back).
class ProjectSession : public QObject,
                       public Orvane::RegistryObserver,
                       public Orvane::CommandListener {
    Q_OBJECT
  public:
    explicit ProjectSession(QObject* parent = nullptr);
    ~ProjectSession() override;

    // The project's folder; empty before it was saved or opened.
    const QString& path() const { return path_; }
    // "untitled" before the project was saved or opened.
    QString name() const;
    bool modified() const { return modified_; }

    // Save and Open run the host's commands; false when they failed or the user cancelled.
    bool save();
    bool save_as();
    bool open();
    bool open_path(const QString& path);
    // Asks whether to save unsaved changes; false when the user cancelled (or saving failed).
    bool may_close();

    bool undo();
    bool redo();
    const Orvane::ModelHistory& history() const { return history_; }
    // Records the change still pending, at once (before undo, save, and for tests).
    void flush();
    // The model as it is now starts the history, unmodified (after the start-up model loaded).
    void start_afresh();

    void object_added(Orvane::GObj*) override { schedule(); }
    void object_removed(const std::string&) override { schedule(); }
    void object_changed(Orvane::GObj*) override { schedule(); }
    void command_run(const std::string& text, bool ok) override;

  signals:
    // The title, the modified mark or what Undo and Redo would do changed.
    void stateChanged();

  private:
    void schedule();
    bool write(const QString& path);
    void restored(bool ok);

    Orvane::ModelHistory history_;
    QString path_;
    bool modified_ = false;
    std::uint64_t saved_id_ = 0;
    bool pending_ = false;
    bool restoring_ = false;
    QStringList changes_;  // commands since the last step
};

}  // namespace OrvaneApp
