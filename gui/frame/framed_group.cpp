/*
 * Nests two vertical layouts, the group's around the frame and the frame's own, and passes the
 * inner one out for the caller to fill.
 */
#include "framed_group.h"

#include <QFrame>
#include <QGroupBox>
#include <QVBoxLayout>

#include "Durvex_gui_init.h"

namespace Durvex {

QGroupBox* framed_group(QWidget* parent, const QString& title, QVBoxLayout*& frame_layout) {
    auto* group = new QGroupBox(title, parent);
    auto* group_layout = new QVBoxLayout(group);
    auto* frame = new QFrame(group);
    group_layout->addWidget(frame);
    frame_layout = new QVBoxLayout(frame);
    frame_layout->setContentsMargins(4, 4, 4, 4);
    return group;
}

}  // namespace Durvex
