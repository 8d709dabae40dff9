#pragma once
#include <QString>
#include <QStringList>

#include "CommandListener.h"

namespace OrvaneApp {

// The commands of the session, whoever sent them (the dialogs, the console, the menus): each is
// shown in the message window at info level, and those that succeeded can be written as a
// script that "orvane --batch" runs to the same model.
class CommandScript : public Orvane::CommandListener {
  public:
    CommandScript();
    ~CommandScript() override;

    const QStringList& succeeded() const { return succeeded_; }
    // The script's text: a comment line, then one command text per line.
    QString text() const;
    // Asks for the file name and writes the script, replacing the file in one step.
    bool save_as();
    bool write(const QString& path);

    void command_run(const std::string& text, bool ok) override;

  private:
    QStringList succeeded_;
};

}  // namespace OrvaneApp
