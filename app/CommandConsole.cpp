/*
 * Sends typed lines to the host's command executer and keeps them in a history. position_ is an
 * index into history_, and the value history_.size() stands for the empty line after the newest
 * entry. Running a command moves it there; the arrow keys move it from there.
 */
#include "CommandConsole.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CommandLib.h"

namespace OrvaneApp {

CommandConsole::CommandConsole(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Command:"), this));
    line_ = new QLineEdit(this);
    line_->setPlaceholderText(tr("orvane ...   (commands joined by ;)"));
    line_->installEventFilter(this);
    layout->addWidget(line_, 1);
    auto* run_button = new QPushButton(tr("Run"), this);
    layout->addWidget(run_button);
    connect(line_, &QLineEdit::returnPressed, this, &CommandConsole::run);
    connect(run_button, &QPushButton::clicked, this, &CommandConsole::run);
}

void CommandConsole::run() {
    const QString text = line_->text().trimmed();
    if (text.isEmpty()) return;
    // Stored before it runs, so a command that fails can be recalled and corrected too.
    history_.append(text);
    position_ = int(history_.size());
    line_->clear();
    Orvane::CommandExecuterAction::execute(text.toStdString());
}

bool CommandConsole::eventFilter(QObject* watched, QEvent* event) {
    if (watched == line_ && event->type() == QEvent::KeyPress && !history_.isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // With three entries, Up from 3 shows entry 2 and Down from 2 gives the empty line
            // again; the clamp stops the walk at both ends.
            position_ =
                std::clamp(position_ + (key == Qt::Key_Up ? -1 : 1), 0, int(history_.size()));
            line_->setText(position_ < history_.size() ? history_[position_] : QString());
            // The key is used up here and does not reach the line edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace OrvaneApp
