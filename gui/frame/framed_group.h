#pragma once
#include <QString>

class QGroupBox;
class QVBoxLayout;
class QWidget;

namespace Durvex {

// A titled group box holding a frame with a vertical layout (margin 4), the layout the
// dialogs fill; it is returned in `frame_layout` and its parent widget is the frame.
QGroupBox* framed_group(QWidget* parent, const QString& title, QVBoxLayout*& frame_layout);

}  // namespace Durvex
