#include "XMQShell.h"

#include <QEvent>

namespace Orvane {

namespace {
QList<XMQShell*>& all_shells() {
    static QList<XMQShell*> shells;
    return shells;
}
}  // namespace

XMQShell::XMQShell(QWidget* content, const std::string& name, const QString& title)
    : content_(content), name_(name) {
    all_shells().append(this);
    if (content_) {
        content_->setWindowTitle(title);
        content_->setAttribute(Qt::WA_DeleteOnClose, false);
        content_->installEventFilter(this);
        // Content deleted from elsewhere: the window is gone, so is the shell.
        connect(content_, &QObject::destroyed, this, [this] {
            if (!closing_) deleteLater();
        });
    }
}

XMQShell::~XMQShell() {
    closing_ = true;
    all_shells().removeAll(this);
    // The dialog object goes first: it may still reach its widgets while being deleted.
    run_delete_action();
    if (content_) {
        content_->removeEventFilter(this);
        delete content_.data();
    }
}

void XMQShell::show() {
    if (!content_) return;
    content_->show();
    content_->raise();
}

void XMQShell::destroy() {
    if (content_) content_->hide();
    closing_ = true;
    deleteLater();
}

bool XMQShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::Close && !closing_) {
        closing_ = true;
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}

QList<XMQShell*> XMQShell::shells() {
    return all_shells();
}

XMQShell* XMQShell::find(const std::string& name) {
    for (XMQShell* s : all_shells())
        if (s->shell_name() == name) return s;
    return nullptr;
}

}  // namespace Orvane
