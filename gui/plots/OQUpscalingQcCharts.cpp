#include "OQUpscalingQcCharts.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QObject>
#include <QPen>
#include <QValueAxis>
#include <cmath>

#include "Durvex_gui_init.h"
#include "UpscalingQcTables.h"
#include "UpscalingQcText.h"

namespace Durvex {

namespace {

const QColor kFine(31, 119, 180), kCoarse(230, 120, 20);

void clear(QChart* chart) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

QString name(const std::string& s) {
    return QString::fromStdString(s);
}

// The outline of a histogram as steps, closed down to zero at both ends.
QAreaSeries* histogram_area(const UpscalingQcReport::Comparison& c,
                            const std::vector<double>& shares, const QString& title,
                            QColor colour) {
    auto* upper = new QLineSeries;
    upper->append(UpscalingQcTables::bin_edge(c, 0), 0);
    for (size_t b = 0; b < shares.size(); ++b) {
        upper->append(UpscalingQcTables::bin_edge(c, int(b)), 100 * shares[b]);
        upper->append(UpscalingQcTables::bin_edge(c, int(b) + 1), 100 * shares[b]);
    }
    upper->append(UpscalingQcTables::bin_edge(c, int(shares.size())), 0);
    auto* area = new QAreaSeries(upper);
    upper->setParent(area);  // an area series does not own its bounding line
    area->setName(title);
    QColor fill = colour;
    fill.setAlpha(90);
    area->setBrush(fill);
    area->setPen(QPen(colour, 1.5));
    return area;
}

QAbstractAxis* value_axis(bool log, const QString& title) {
    if (log) {
        auto* axis = new QLogValueAxis;
        axis->setLabelFormat("%g");
        axis->setTitleText(title);
        return axis;
    }
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    return axis;
}

}  // namespace

void OQUpscalingQcCharts::fill_histogram(QChart* chart, const UpscalingQcReport& r, int i) {
    clear(chart);
    const UpscalingQcReport::Comparison& c = r.comparisons[size_t(i)];
    chart->setTitle(QObject::tr("Distribution of %1 (fine) and %2 (coarse)")
                        .arg(name(c.fine_property), name(c.coarse_property)));
    auto* y = new QValueAxis;
    y->setTitleText(QObject::tr("% of volume"));
    y->setLabelFormat("%g");
    if (r.indicator) {
        auto* fine = new QBarSet(QObject::tr("fine"));
        auto* coarse = new QBarSet(QObject::tr("coarse"));
        fine->setColor(kFine);
        coarse->setColor(kCoarse);
        QStringList codes;
        for (const UpscalingQcReport::CodeShare& s : c.codes) {
            codes << QString::fromStdString(UpscalingQcText::number(s.code));
            *fine << 100 * s.fine;
            *coarse << 100 * s.coarse;
        }
        auto* bars = new QBarSeries;
        bars->append(fine);
        bars->append(coarse);
        chart->addSeries(bars);
        auto* x = new QBarCategoryAxis;
        x->append(codes);
        x->setTitleText(QObject::tr("code"));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        bars->attachAxis(x);
        bars->attachAxis(y);
        y->applyNiceNumbers();
        return;
    }
    if (c.fine_histogram.empty()) {
        chart->addAxis(y, Qt::AlignLeft);
        return;
    }
    QAbstractAxis* x = value_axis(c.histogram_log, name(c.fine_property));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    double top = 0;
    for (size_t b = 0; b < c.fine_histogram.size(); ++b)
        top = std::max({top, c.fine_histogram[b], c.coarse_histogram[b]});
    for (auto [shares, title, colour] :
         {std::tuple{&c.fine_histogram, QObject::tr("fine"), kFine},
          std::tuple{&c.coarse_histogram, QObject::tr("coarse"), kCoarse}}) {
        QAreaSeries* area = histogram_area(c, *shares, title, colour);
        chart->addSeries(area);
        area->attachAxis(x);
        area->attachAxis(y);
    }
    x->setRange(UpscalingQcTables::bin_edge(c, 0),
                UpscalingQcTables::bin_edge(c, int(c.fine_histogram.size())));
    y->setRange(0, std::max(1.0, 105 * top));
    y->applyNiceNumbers();
}

void OQUpscalingQcCharts::fill_profile(QChart* chart, const UpscalingQcReport& r, int i) {
    clear(chart);
    const UpscalingQcReport::Comparison& c = r.comparisons[size_t(i)];
    chart->setTitle(r.indicator ? QObject::tr("Code fractions by coarse layer")
                                : QObject::tr("Mean by coarse layer"));
    const size_t layers = c.profile.empty() ? 0 : c.profile.front().fine.size();
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const UpscalingQcReport::ProfileSeries& s : c.profile)
        for (size_t l = 0; l < layers; ++l)
            for (double v : {s.fine[l], s.coarse[l]})
                if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
    const bool decades = lo > 0 && hi >= 10 * lo;
    QAbstractAxis* x =
        value_axis(r.property_class == "permeability" && decades,
                   r.indicator ? QObject::tr("volume fraction") : name(c.fine_property));
    auto* y = new QValueAxis;
    y->setTitleText(QObject::tr("coarse layer (K)"));
    y->setReverse(true);
    y->setLabelFormat("%d");
    y->setRange(0.5, double(layers) + 0.5);
    // Ticks on the layers themselves, at most a dozen labels.
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(1);
    y->setTickInterval(double(std::max<size_t>(1, (layers + 11) / 12)));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    static const QColor codes[] = {QColor(31, 119, 180), QColor(44, 160, 44),
                                   QColor(214, 39, 40),  QColor(148, 103, 189),
                                   QColor(140, 86, 75),  QColor(227, 119, 194)};
    for (size_t n = 0; n < c.profile.size(); ++n) {
        const UpscalingQcReport::ProfileSeries& s = c.profile[n];
        for (int side = 0; side < 2; ++side) {
            auto* line = new QLineSeries;
            const std::vector<double>& v = side ? s.coarse : s.fine;
            for (size_t l = 0; l < layers; ++l)
                if (std::isfinite(v[l])) line->append(v[l], double(l + 1));
            const QColor colour = r.indicator ? codes[n % 6] : side ? kCoarse : kFine;
            QPen pen(colour, side ? 2.0 : 1.5);
            if (r.indicator && side == 0) pen.setStyle(Qt::DashLine);
            line->setPen(pen);
            line->setPointsVisible(true);
            line->setName(r.indicator ? name(s.name) + (side ? " coarse" : " fine")
                          : side      ? QObject::tr("coarse")
                                      : QObject::tr("fine"));
            chart->addSeries(line);
            line->attachAxis(x);
            line->attachAxis(y);
        }
    }
    // Every series in view: fractions over [0, 1], values over their own range.
    if (r.indicator) lo = 0, hi = 1;
    if (lo <= hi) x->setRange(lo, hi > lo ? hi : lo + 1);
    if (auto* linear = qobject_cast<QValueAxis*>(x); linear && !r.indicator)
        linear->applyNiceNumbers();
}

}  // namespace Durvex
