#include "screen_room.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "Durvex_gui_init.h"

namespace Durvex {

namespace {

// Room for a title bar and the frame around a window.
const QSize kDecoration(16, 40);
// The windows are laid out for screens of 1280 x 800 and more.
const QSize kSmallestScreen(1280, 800);

}  // namespace

QSize screen_room(const QWidget* window) {
    const QScreen* screen =
        window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableSize() : kSmallestScreen;
    return available.expandedTo(kSmallestScreen) - kDecoration;
}

void resize_within_screen(QWidget* window, const QSize& wanted) {
    window->resize(wanted.boundedTo(screen_room(window)).expandedTo(window->minimumSizeHint()));
}

}  // namespace Durvex
