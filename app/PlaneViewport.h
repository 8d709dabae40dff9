#pragma once
#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace OrvaneApp {

// How a plane is shown in a rectangle of a widget: fitted to a box of the plane, then zoomed
// and panned by the user. A map keeps one scale on both axes with y (north) upwards; a section
// stretches each axis to fill the rectangle, with y (depth) downwards.
class PlaneViewport {
  public:
    enum class Kind { Map, Section };

    void fit(const QRectF& plane_box, const QRectF& area, Kind kind);
    // Back to the fitted picture.
    void reset();
    // Zooms by `factor` keeping the plane's point under `at` (widget coordinates) in place.
    void zoom(double factor, const QPointF& at);
    void pan(const QPointF& by);

    // Plane to widget coordinates.
    QTransform to_view() const;
    // Widget pixels per plane unit, across and down.
    double scale_x() const;
    double scale_y() const;

  private:
    QTransform fitted_;
    QPointF centre_;  // of the area
    double zoom_ = 1;
    QPointF pan_;
};

}  // namespace OrvaneApp
