#pragma once
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class QLabel;
class QTableWidget;
class QWidget;

namespace Durvex::Test {

// Where `widget` lies in the coordinates of `window` (one of its ancestors).
QRect rect_in(const QWidget* widget, const QWidget* window);

// A horizontal extent [left, right) in window coordinates.
struct Span {
    double left = 0, right = 0;
};

// The text runs of a one-line label (words apart by two blanks or more) where the label draws
// them, in window coordinates; empty when the label draws ink outside those runs, so that the
// measure cannot stand for what the user sees.
std::vector<Span> label_runs(QLabel* label, const QWidget* window);

// Where column `column` of `table` lies, in window coordinates.
Span column_span(const QTableWidget* table, int column, const QWidget* window);

// The layout faults of the widgets shown below `top`: two widgets of one layout that overlap,
// a widget reaching outside its parent, a widget smaller than its minimum size hint. Empty
// when there are none.
QStringList layout_faults(const QWidget* top);

// Grabs `window` into $DURVEX_DIALOG_IMAGE_DIR/`name`.png when that variable is set, so the
// images can be looked at; false only when the grab or the writing fails.
bool save_window_image(QWidget* window, const QString& name);

}  // namespace Durvex::Test
