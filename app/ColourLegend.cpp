/*
 * Shares ownership of the colouring it was last given and lets that object do the drawing.
 */
#include "ColourLegend.h"

#include <QPainter>

#include "CellColouring.h"

namespace OrvaneApp {

ColourLegend::ColourLegend(QWidget* parent) : QWidget(parent) {
    setFixedWidth(110);
}

void ColourLegend::set_colouring(std::shared_ptr<const CellColouring> colouring) {
    colouring_ = std::move(colouring);
    update();
}

void ColourLegend::paintEvent(QPaintEvent*) {
    // The widget stays blank until it has a colouring.
    if (!colouring_) return;
    QPainter painter(this);
    colouring_->paint_legend(painter, rect().adjusted(4, 0, -4, 0), palette());
}

}  // namespace OrvaneApp
