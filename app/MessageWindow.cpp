/*
 * Turns each logged message into a coloured line of rich text and appends it to a read-only view.
 * The constructor first replays what the logger still holds and then registers as a listener, so
 * earlier and later messages pass through the same message_logged(). The destructor ends the
 * registration.
 */
#include "MessageWindow.h"

#include "Logger.h"

namespace OrvaneApp {

MessageWindow::MessageWindow(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // Beyond 5000 blocks the oldest go from the top, so a long session does not grow the document
    // without end.
    setMaximumBlockCount(5000);
    setFont(QFont("Monospace", 9));
    const Orvane::Logger* logger = Orvane::Logger::instance();
    if (logger->dropped() > 0)
        appendPlainText(
            QStringLiteral("(%1 earlier messages were dropped)").arg(logger->dropped()));
    for (const Orvane::Message& m : logger->messages()) message_logged(m);
    Orvane::Logger::instance()->add_listener(this);
}

MessageWindow::~MessageWindow() {
    Orvane::Logger::instance()->remove_listener(this);
}

void MessageWindow::message_logged(const Orvane::Message& m) {
    const char* colour = "#202020";
    switch (m.level) {
        case Orvane::MessageLevel::Info:
            colour = "#202020";
            break;
        case Orvane::MessageLevel::Warning:
            colour = "#a06000";
            break;
        case Orvane::MessageLevel::Error:
            colour = "#c00000";
            break;
        case Orvane::MessageLevel::Fatal:
            colour = "#c00000";
            break;
        case Orvane::MessageLevel::Internal:
            colour = "#8000a0";
            break;
    }
    // Escaping comes before the line breaks are put in: the other way round, the break tags would
    // be escaped too and show as text.
    QString text = QString::fromStdString(m.text).trimmed().toHtmlEscaped();
    text.replace('\n', "<br>&nbsp;&nbsp;");
    QString where;
    if (!m.source.empty())
        where = QStringLiteral(" (%1, line %2)").arg(QString::fromStdString(m.source)).arg(m.line);
    // Kept blanks: reports line their columns up with them.
    appendHtml(
        QStringLiteral("<span style=\"color:%1; white-space:pre-wrap\"><b>%2</b>%3: %4</span>")
            .arg(colour, QString::fromLatin1(Orvane::level_name(m.level)), where, text));
}

}  // namespace OrvaneApp
