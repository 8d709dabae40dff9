#include "OQPixmapLib.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace Orvane {

namespace {

QPixmap canvas(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

QPixmap draw_module() {
    // Layered reservoir block with a well.
    QPixmap p = canvas(48, 48);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor layers[] = {QColor(230, 200, 90), QColor(170, 120, 60), QColor(90, 150, 200),
                             QColor(120, 180, 90)};
    for (int i = 0; i < 4; ++i) {
        QPainterPath path;
        path.moveTo(4, 14 + i * 8);
        path.cubicTo(16, 10 + i * 8, 32, 18 + i * 8, 44, 13 + i * 8);
        path.lineTo(44, 21 + i * 8);
        path.cubicTo(32, 26 + i * 8, 16, 18 + i * 8, 4, 22 + i * 8);
        path.closeSubpath();
        g.fillPath(path, layers[i]);
    }
    g.setPen(QPen(Qt::black, 1.2));
    g.drawRect(QRectF(4, 12, 40, 34));
    g.setPen(QPen(QColor(40, 40, 40), 2.5));
    g.drawLine(QPointF(24, 2), QPointF(24, 40));
    return p;
}

QPixmap draw_ptr_right() {
    QPixmap p = canvas(16, 16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(3, 2);
    arrow.lineTo(13, 8);
    arrow.lineTo(8.5, 9);
    arrow.lineTo(11, 14);
    arrow.lineTo(9, 15);
    arrow.lineTo(6.5, 10);
    arrow.lineTo(3, 13);
    arrow.closeSubpath();
    g.fillPath(arrow, Qt::white);
    g.setPen(QPen(Qt::black, 1));
    g.drawPath(arrow);
    return p;
}

QPixmap draw_flow_units() {
    QPixmap p = canvas(32, 32);
    QPainter g(&p);
    const QColor c[] = {QColor(0, 200, 220), QColor(255, 255, 255), QColor(0, 200, 220)};
    const int h[] = {8, 12, 8};
    int y = 2;
    for (int i = 0; i < 3; ++i) {
        g.fillRect(2, y, 28, h[i], c[i]);
        g.setPen(Qt::black);
        g.drawRect(2, y, 28, h[i]);
        y += h[i];
    }
    return p;
}

QPixmap draw_filesave() {
    QPixmap p = canvas(16, 16);
    QPainter g(&p);
    g.fillRect(1, 1, 14, 14, QColor(60, 90, 170));
    g.fillRect(4, 1, 8, 5, Qt::white);
    g.fillRect(3, 9, 10, 6, QColor(220, 220, 220));
    g.setPen(Qt::black);
    g.drawRect(1, 1, 13, 13);
    return p;
}

QPixmap draw_action() {
    // A small gear-like "run" mark: green triangle.
    QPixmap p = canvas(16, 16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath t;
    t.moveTo(4, 2);
    t.lineTo(14, 8);
    t.lineTo(4, 14);
    t.closeSubpath();
    g.fillPath(t, QColor(40, 170, 60));
    g.setPen(QPen(QColor(20, 90, 30), 1));
    g.drawPath(t);
    return p;
}

QPixmap draw_not_present() {
    QPixmap p = canvas(16, 16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(200, 30, 30), 2.5));
    g.drawEllipse(QRectF(2, 2, 12, 12));
    g.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 4.5));
    return p;
}

QPixmap draw_insert_row() {
    QPixmap p = canvas(16, 16);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.fillRect(1, 7, 14, 4, QColor(255, 255, 160));
    g.drawRect(1, 7, 14, 4);
    g.drawRect(1, 11, 14, 4);
    g.setPen(QPen(QColor(0, 130, 0), 2));
    g.drawLine(8, 1, 8, 6);
    g.drawLine(5, 3, 11, 3);
    return p;
}

QPixmap draw_merge_rows() {
    QPixmap p = canvas(16, 16);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.fillRect(1, 2, 14, 12, QColor(200, 230, 255));
    g.drawRect(1, 2, 14, 12);
    g.setPen(QPen(QColor(0, 0, 160), 1.5));
    g.drawLine(8, 3, 8, 7);
    g.drawLine(8, 9, 8, 13);
    g.drawLine(6, 5, 8, 7);
    g.drawLine(10, 5, 8, 7);
    g.drawLine(6, 11, 8, 9);
    g.drawLine(10, 11, 8, 9);
    return p;
}

}  // namespace

QPixmap OQPixmapLib::load(const QString& name) {
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return *it;
    QPixmap p;
    if (name == "module_reservoir_modeling")
        p = draw_module();
    else if (name == "ptr_right")
        p = draw_ptr_right();
    else if (name == "flow_units")
        p = draw_flow_units();
    else if (name == "filesave")
        p = draw_filesave();
    else if (name == "action")
        p = draw_action();
    else if (name == "not_present")
        p = draw_not_present();
    else if (name == "table_insert_row_above.xpm")
        p = draw_insert_row();
    else if (name == "table_merge_rows")
        p = draw_merge_rows();
    if (!p.isNull()) cache.insert(name, p);
    return p;
}

}  // namespace Orvane
