/*
 * Colours a table cell just before it is painted, taking the background from the widget and the
 * text colour from that background's brightness.
 */
#include "OQFlowUnitCellDelegate.h"

#include "Durvex_gui_init.h"
#include "OQFlowUnitWidget.h"

namespace Durvex {

OQFlowUnitCellDelegate::OQFlowUnitCellDelegate(OQFlowUnitWidget* widget, QObject* parent)
    : QStyledItemDelegate(parent), widget_(widget) {}

QColor OQFlowUnitCellDelegate::textColor(const QColor& background) {
    // 0.59 G + 0.3 R + 0.11 B in hundredths, so that a grey of 128 is not lost to rounding.
    const int brightness =
        (59 * background.green() + 30 * background.red() + 11 * background.blue()) / 100;
    // Pure green gives 59 * 255 / 100 = 150 and black text, pure red gives 76 and white.
    return brightness >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

void OQFlowUnitCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                             const QModelIndex& index) const {
    // The base call comes first because it fills option->text, which the next test reads.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!widget_ || option->text.isEmpty()) return;
    const QColor color = widget_->getCellColor(index.row(), index.column());
    option->backgroundBrush = color;
    const QColor text = textColor(color);
    option->palette.setColor(QPalette::Text, text);
    option->palette.setColor(QPalette::WindowText, text);
}

}  // namespace Durvex
