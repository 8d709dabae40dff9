#include "OQFittingScrollArea.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

#include "Durvex_gui_init.h"
#include "screen_room.h"

namespace Durvex {

namespace {

// The height the area keeps at the least: a few rows of a form.
constexpr int kLeastHeight = 160;

}  // namespace

OQFittingScrollArea::OQFittingScrollArea(QWidget* contents, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(contents);
    contents->installEventFilter(this);
}

bool OQFittingScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // A scroll area keeps its contents' new size to itself: the window's layout must hear of it
    // to grow, as it does for a body shown without one.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

QSize OQFittingScrollArea::sizeHint() const {
    if (!widget()) return QScrollArea::sizeHint();
    const QSize room = screen_room(window());
    const QSize wanted = widget()->sizeHint();
    const int height = std::min(wanted.height(), std::max(kLeastHeight, room.height() - reserved_));
    // The scroll bar beside the contents when they do not all show.
    const int bar = height < wanted.height() ? verticalScrollBar()->sizeHint().width() : 0;
    return QSize(wanted.width() + bar, height);
}

QSize OQFittingScrollArea::minimumSizeHint() const {
    if (!widget()) return QScrollArea::minimumSizeHint();
    // All of the contents where the screen has room for them, so that the window does not open
    // smaller than they need; they scroll only beyond the room.
    const QSize least = widget()->minimumSizeHint();
    const int room = std::max(kLeastHeight, screen_room(window()).height() - reserved_);
    const int height = std::min(least.height(), room);
    const int bar = height < least.height() ? verticalScrollBar()->sizeHint().width() : 0;
    return QSize(least.width() + bar, height);
}

}  // namespace Durvex
