#pragma once
#include <QRectF>
#include <QString>
#include <string>

class QPainter;
class QPalette;
class QTransform;

namespace OrvaneApp {

// The furniture of a flat picture of a grid: axes with ticks and numbers in the plane's
// coordinates, and for a map a scale bar and a north arrow.
class SliceAxes {
  public:
    // The short symbol of a length unit as grid files spell it ("METRES" gives "m"); empty when
    // no unit is given.
    static QString unit_symbol(const std::string& unit);
    // A step of 1, 2 or 5 times a power of ten that cuts `span` in about `parts` parts.
    static double nice_step(double span, int parts);

    // A frame round `area` with ticks and numbers along its bottom and left sides, and the
    // titles of the two axes; `to_view` takes the plane to the widget.
    static void paint_axes(QPainter& painter, const QRectF& area, const QTransform& to_view,
                           const QString& x_title, const QString& y_title, const QPalette& palette);
    // A bar of a round length in the lower right corner of `area`, at `pixels_per_unit`.
    static void paint_scale_bar(QPainter& painter, const QRectF& area, double pixels_per_unit,
                                const QString& unit, const QPalette& palette);
    // An arrow pointing up, marked N, in the upper right corner of `area`.
    static void paint_north_arrow(QPainter& painter, const QRectF& area, const QPalette& palette);
};

}  // namespace OrvaneApp
