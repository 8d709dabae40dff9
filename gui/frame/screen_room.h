#pragma once
#include <QSize>

class QWidget;

namespace Durvex {

// The size a top-level window may take on the screen it is on (the primary one before it is
// shown): the screen's free area, or that of a 1280 x 800 screen where it is smaller (the
// windows are laid out for that size), less the window's title bar and frame.
QSize screen_room(const QWidget* window);
// Resizes `window` to `wanted`, kept within screen_room.
void resize_within_screen(QWidget* window, const QSize& wanted);

}  // namespace Durvex
