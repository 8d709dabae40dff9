/*
 * Runs an apply callback while listening to the host's logger, then shows what was logged if the
 * callback returned false. Messages collect in a buffer that is emptied before and after each run,
 * and the listening flag marks a run in progress, so a nested run only calls its callback.
 */
#include "OQApplyMessageLine.h"

#include <QPalette>
#include <QStringList>
#include <algorithm>

#include "Durvex_gui_init.h"
#include "Logger.h"

namespace Durvex {

namespace {

// The message window's colours.
QColor level_colour(Orvane::MessageLevel level) {
    switch (level) {
        case Orvane::MessageLevel::Warning:
            return QColor(0xa0, 0x60, 0x00);
        case Orvane::MessageLevel::Internal:
            return QColor(0x80, 0x00, 0xa0);
        default:
            return QColor(0xc0, 0x00, 0x00);
    }
}

}  // namespace

OQApplyMessageLine::OQApplyMessageLine(QWidget* parent) : QLabel(parent) {
    setObjectName("apply_message_line");
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    hide();
}

OQApplyMessageLine::~OQApplyMessageLine() {
    // The logger must not keep a pointer to a destroyed listener, for instance after the callback
    // left run by an exception.
    if (listening_) Orvane::Logger::instance()->remove_listener(this);
}

bool OQApplyMessageLine::run(const std::function<bool()>& apply) {
    // An Apply inside an Apply (OK runs Apply) reports once, in the outer one.
    if (listening_) return apply();
    caught_.clear();
    Orvane::Logger::instance()->add_listener(this);
    listening_ = true;
    const bool done = apply();
    Orvane::Logger::instance()->remove_listener(this);
    listening_ = false;

    QStringList lines;
    Orvane::MessageLevel gravest = Orvane::MessageLevel::Warning;
    if (!done)
        for (const Orvane::Message& m : caught_) {
            if (m.level == Orvane::MessageLevel::Info) continue;
            lines << QString::fromStdString(m.text).trimmed();
            // This compares enumerator values, so it relies on MessageLevel being declared in
            // order of rising gravity.
            gravest = std::max(gravest, m.level);
        }
    caught_.clear();
    setText(lines.join('\n'));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, level_colour(gravest));
    setPalette(colours);
    // A refusal that logged nothing above Info also leaves the line hidden.
    setVisible(!lines.isEmpty());
    return done;
}

void OQApplyMessageLine::message_logged(const Orvane::Message& message) {
    caught_.push_back(message);
}

}  // namespace Durvex
