/*
 * Draws axes, a scale bar and a north arrow with the caller's painter, and holds no state of its
 * own. Tick spacing and bar length both come from nice_step, and the tick step then sets how many
 * decimals the numbers get. The painting methods wrap their changes in save and restore, so the
 * caller's pen, brush and transform survive.
 */
#include "SliceAxes.h"

#include <QFontMetrics>
#include <QObject>
#include <QPainter>
#include <QPalette>
#include <QTransform>
#include <cmath>

namespace OrvaneApp {

namespace {

// Tick length in the painter's units; numbers and titles are set off from the frame by it too.
constexpr int tick = 5;

// Numbers on an axis: as many decimals as its step needs.
QString tick_text(double value, double step) {
    // A step of 0.5 gives floor(-0.3) = -1, so one decimal; a step of 20 gives none. The small
    // addend keeps a power of ten whose logarithm lands just below a whole number from gaining a
    // decimal.
    const int decimals = std::max(0, -int(std::floor(std::log10(step) + 1e-9)));
    // Adding steps up can leave a tiny remainder where zero is meant, which could print as a
    // negative zero.
    return QString::number(std::abs(value) < step * 1e-6 ? 0.0 : value, 'f', decimals);
}

}  // namespace

QString SliceAxes::unit_symbol(const std::string& unit) {
    QString u = QString::fromStdString(unit).trimmed().toUpper();
    if (u.isEmpty()) return {};
    // Matching the prefix covers both METRES and METERS. A unit not matched below is passed on in
    // lower case.
    if (u.startsWith("MET")) return QStringLiteral("m");
    if (u.startsWith("FEET") || u == "FT") return QStringLiteral("ft");
    if (u == "CM") return QStringLiteral("cm");
    if (u == "KM") return QStringLiteral("km");
    return u.toLower();
}

double SliceAxes::nice_step(double span, int parts) {
    // Written as a negation so that NaN is caught too. The fallback is positive because the tick
    // loops advance by this step.
    if (!(span > 0) || parts < 1) return 1;
    const double raw = span / parts;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // Takes the first candidate not below the raw step: 1300 in 5 parts is 260, so 100 and 200
    // fail and 500 is returned. The tolerance accepts a raw step that is round but for rounding
    // error.
    for (double m : {1.0, 2.0, 5.0})
        if (m * magnitude >= raw * (1 - 1e-9)) return m * magnitude;
    // Reached when the raw step lies above 5 magnitudes: 700 gives 1000.
    return 10 * magnitude;
}

void SliceAxes::paint_axes(QPainter& painter, const QRectF& area, const QTransform& to_view,
                           const QString& x_title, const QString& y_title,
                           const QPalette& palette) {
    painter.save();
    painter.setPen(palette.windowText().color());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    const QFontMetrics metrics(painter.font());
    const QTransform to_plane = to_view.inverted();
    // mapRect returns a normalized rectangle, so left to right and top to bottom ascend even when
    // the view flips y, as the loops below need.
    const QRectF shown = to_plane.mapRect(area);
    // Along x, at the bottom.
    const double x_step = nice_step(shown.width(), std::max(2, int(area.width() / 90)));
    // Starts at the first multiple of the step inside the area: a left edge of 1234 with step 500
    // gives 1500.
    for (double x = std::ceil(shown.left() / x_step) * x_step; x <= shown.right(); x += x_step) {
        const double px = to_view.map(QPointF(x, shown.center().y())).x();
        painter.drawLine(QPointF(px, area.bottom()), QPointF(px, area.bottom() + tick));
        const QString text = tick_text(x, x_step);
        painter.drawText(QPointF(px - metrics.horizontalAdvance(text) / 2.0,
                                 area.bottom() + tick + metrics.ascent() + 1),
                         text);
    }
    // Along y, on the left: numbers upright, right-aligned against the ticks.
    const double y_step = nice_step(shown.height(), std::max(2, int(area.height() / 50)));
    for (double y = std::ceil(shown.top() / y_step) * y_step; y <= shown.bottom(); y += y_step) {
        const double py = to_view.map(QPointF(shown.center().x(), y)).y();
        painter.drawLine(QPointF(area.left() - tick, py), QPointF(area.left(), py));
        const QString text = tick_text(y, y_step);
        painter.drawText(QPointF(area.left() - tick - 2 - metrics.horizontalAdvance(text),
                                 py + metrics.ascent() / 2.0 - 1),
                         text);
    }
    painter.drawText(QRectF(area.left(), area.bottom() + tick + metrics.height(), area.width(),
                            metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, x_title);
    // The width of a fixed sample number is reserved for the y numbers, so the title stays put
    // whatever they are. After the turn by -90 degrees x runs up the screen, hence the rectangle
    // centred on 0.
    painter.translate(
        area.left() - tick - 4 - metrics.horizontalAdvance("0000000.0") - metrics.height(),
        area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, 0, area.height(), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, y_title);
    painter.restore();
}

void SliceAxes::paint_scale_bar(QPainter& painter, const QRectF& area, double pixels_per_unit,
                                const QString& unit, const QPalette& palette) {
    // The scale is a divisor below, so zero, negative and NaN draw nothing.
    if (!(pixels_per_unit > 0)) return;
    // The longest round length that fits in a quarter of the width.
    const double most = area.width() / 4 / pixels_per_unit;
    double length = nice_step(most, 1);
    if (length > most) length = nice_step(most / 2, 1);
    const double pixels = length * pixels_per_unit;
    // The right end is fixed and the bar grows to the left from it.
    const QPointF right(area.right() - 12, area.bottom() - 12);
    const QPointF left(right.x() - pixels, right.y());
    painter.save();
    painter.setPen(QPen(palette.windowText().color(), 2));
    painter.drawLine(left, right);
    painter.drawLine(left, left - QPointF(0, 5));
    painter.drawLine(right, right - QPointF(0, 5));
    const QString text =
        unit.isEmpty() ? QString::number(length) : QStringLiteral("%1 %2").arg(length).arg(unit);
    const QFontMetrics metrics(painter.font());
    painter.drawText(
        QPointF((left.x() + right.x() - metrics.horizontalAdvance(text)) / 2, left.y() - 7), text);
    painter.restore();
}

void SliceAxes::paint_north_arrow(QPainter& painter, const QRectF& area, const QPalette& palette) {
    const QPointF tip(area.right() - 20, area.top() + 22);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette.windowText().color());
    painter.setBrush(palette.windowText());
    // The third point lies 13 below the tip and the outer ones 18, which notches the base. The
    // tip's 22 below the area's top leaves room for the letter.
    painter.drawPolygon(
        QPolygonF({tip, tip + QPointF(6, 18), tip + QPointF(0, 13), tip + QPointF(-6, 18)}));
    const QFontMetrics metrics(painter.font());
    painter.drawText(QPointF(tip.x() - metrics.horizontalAdvance("N") / 2.0, tip.y() - 3),
                     QObject::tr("N"));
    painter.restore();
}

}  // namespace OrvaneApp
