/*
 * Measures where widgets, label texts and table columns lie in a window, and looks for geometry
 * faults in layouts. Label runs and column spans are both mapped to the same window, so a test can
 * compare them directly. The label measure is computed from font metrics and then checked against
 * the label's own drawing. The layout check reads the current geometry, so the layouts must have
 * been applied before it is called.
 */
#include "LayoutProbe.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QRegularExpression>
#include <QTableWidget>
#include <QWidget>

namespace Durvex::Test {

QRect rect_in(const QWidget* widget, const QWidget* window) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

std::vector<Span> label_runs(QLabel* label, const QWidget* window) {
    // A single blank stays inside a run and two or more end it: "Oil rate  12" gives "Oil rate"
    // and "12".
    static const QRegularExpression words("\\S+(?: \\S+)*");
    const QString text = label->text();
    const QFontMetricsF metrics(label->font());
    const double left = label->contentsRect().left();
    std::vector<Span> local;
    for (auto it = words.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The offset is the width of all the text before the run, blanks included, which holds for
        // text drawn from the left edge of the contents.
        const double start = left + metrics.horizontalAdvance(text.left(m.capturedStart()));
        local.push_back({start, start + metrics.horizontalAdvance(m.captured())});
    }
    // Every inked column must lie in a run (two pixels of slack for glyphs reaching over their
    // advance and for anti-aliasing).
    const QImage image = label->grab().toImage();
    // The corner pixel stands for the background, so nothing may be drawn there; a frame around
    // the label would turn the rest into ink.
    const QRgb background = image.pixel(0, 0);
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y) ink = image.pixel(x, y) != background;
        if (!ink) continue;
        bool inside = false;
        // A run from 10 to 30 accepts the columns 8 to 31.
        for (const Span& s : local) inside = inside || (x >= s.left - 2 && x < s.right + 2);
        if (!inside) return {};
    }
    const int origin = label->mapTo(window, QPoint(0, 0)).x();
    for (Span& s : local) s = {s.left + origin, s.right + origin};
    return local;
}

Span column_span(const QTableWidget* table, int column, const QWidget* window) {
    // The column position is relative to the viewport, so mapping starts there and not at the
    // table, which would miss the frame and the vertical header.
    const int x =
        table->viewport()->mapTo(window, QPoint(0, 0)).x() + table->columnViewportPosition(column);
    return {double(x), double(x + table->columnWidth(column))};
}

namespace {

QString describe(const QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text().left(30);
    return QString("%1 \"%2\" %3").arg(w->metaObject()->className(), w->objectName(), text);
}

// Descends into nested layouts because their widgets still have the same parent widget, so all the
// geometries collected share one coordinate system. Spacers are neither widget nor layout and drop
// out.
void managed_widgets(const QLayout* layout, std::vector<QWidget*>& out) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget())
            out.push_back(w);
        else if (const QLayout* inner = item->layout())
            managed_widgets(inner, out);
    }
}

}  // namespace

QStringList layout_faults(const QWidget* top) {
    QStringList faults;
    std::vector<const QWidget*> parents{top};
    // Visibility is asked relative to `top`, so the check also works while `top` itself is not
    // shown. Child windows are left out, as they are placed on their own.
    for (QWidget* w : top->findChildren<QWidget*>())
        if (!w->isWindow() && w->isVisibleTo(top)) parents.push_back(w);
    for (const QWidget* parent : parents) {
        if (!parent->layout()) continue;
        std::vector<QWidget*> shown;
        managed_widgets(parent->layout(), shown);
        // Hidden widgets get no place from the layout, and their old geometry would raise false
        // overlaps.
        std::erase_if(shown, [top](QWidget* w) { return !w->isVisibleTo(top); });
        for (size_t i = 0; i < shown.size(); ++i) {
            const QWidget* w = shown[i];
            const QRect r = w->geometry();
            if (!parent->rect().contains(r))
                faults << QString("%1 outside %2").arg(describe(w), describe(parent));
            // Takes the larger value per direction: a hint of 60x20 with a minimum of 80x0 needs
            // 80x20. An invalid hint of -1 gives way to the minimum size. A direction with the
            // Ignored policy may shrink below this.
            const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
            const QSizePolicy policy = w->sizePolicy();
            if ((r.width() < least.width() && policy.horizontalPolicy() != QSizePolicy::Ignored) ||
                (r.height() < least.height() && policy.verticalPolicy() != QSizePolicy::Ignored))
                faults << QString("%1 crushed to %2x%3, needs %4x%5")
                              .arg(describe(w))
                              .arg(r.width())
                              .arg(r.height())
                              .arg(least.width())
                              .arg(least.height());
            // Starting after i reports each pair once. Widgets that only touch, such as x 0 to 9
            // and 10 to 19, share no pixel and do not intersect.
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (r.intersects(shown[j]->geometry()))
                    faults << QString("%1 overlaps %2").arg(describe(w), describe(shown[j]));
        }
    }
    return faults;
}

bool save_window_image(QWidget* window, const QString& name) {
    const QPixmap image = window->grab();
    if (image.isNull()) return false;
    const QString dir = qEnvironmentVariable("DURVEX_DIALOG_IMAGE_DIR");
    // With no folder set, a grab that worked is enough for true. The folder must exist, since save
    // does not create it.
    return dir.isEmpty() || image.save(QDir(dir).filePath(name + ".png"));
}

}  // namespace Durvex::Test
