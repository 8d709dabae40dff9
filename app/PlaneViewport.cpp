/*
 * Keeps the fitted transform apart from the user's zoom and pan, and joins them in to_view().
 * Calling fit() again, for a new area say, therefore keeps zoom and pan; only reset() clears them.
 */
#include "PlaneViewport.h"

#include <algorithm>
#include <cmath>

namespace OrvaneApp {

void PlaneViewport::fit(const QRectF& box, const QRectF& area, Kind kind) {
    centre_ = area.center();
    // A box of no extent along an axis still shows, at the other axis's scale or at one pixel
    // per unit.
    const double w = box.width() > 0 ? box.width() : 0, h = box.height() > 0 ? box.height() : 0;
    double sx = w > 0 ? area.width() / w : 0, sy = h > 0 ? area.height() / h : 0;
    // A 100 x 50 box in a 400 x 400 area gives scales 4 and 8: a map takes 4 for both, a section
    // keeps both.
    if (kind == Kind::Map || sx <= 0 || sy <= 0) {
        const double s = sx > 0 && sy > 0 ? std::min(sx, sy) : std::max({sx, sy, 1.0});
        sx = sy = s;
    }
    const double flip = kind == Kind::Map ? -1 : 1;
    fitted_ = QTransform::fromTranslate(-box.center().x(), -box.center().y()) *
              QTransform::fromScale(sx, flip * sy) *
              QTransform::fromTranslate(centre_.x(), centre_.y());
}

void PlaneViewport::reset() {
    zoom_ = 1;
    pan_ = {};
}

void PlaneViewport::zoom(double factor, const QPointF& at) {
    const double next = std::clamp(zoom_ * factor, 0.05, 1e4);
    // The ratio comes from the clamped zoom, not from `factor`, so the picture does not drift at
    // the limits. Doubling the zoom at 100 pixels right of the centre, with no pan, gives a pan of
    // -100: 200 - 100 is 100 again.
    const double f = next / zoom_;
    pan_ = at - centre_ - (at - centre_ - pan_) * f;
    zoom_ = next;
}

void PlaneViewport::pan(const QPointF& by) {
    pan_ += by;
}

QTransform PlaneViewport::to_view() const {
    return fitted_ * QTransform::fromTranslate(-centre_.x(), -centre_.y()) *
           QTransform::fromScale(zoom_, zoom_) *
           QTransform::fromTranslate(centre_.x() + pan_.x(), centre_.y() + pan_.y());
}

double PlaneViewport::scale_x() const {
    return std::abs(fitted_.m11()) * zoom_;
}

double PlaneViewport::scale_y() const {
    return std::abs(fitted_.m22()) * zoom_;
}

}  // namespace OrvaneApp
