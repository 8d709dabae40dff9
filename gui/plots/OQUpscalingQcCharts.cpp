/*
 * Draws one comparison of an upscaling report into the caller's chart, so that the fine and the
 * coarse model can be read against each other. Both entry points empty the chart first, then build
 * series and axes anew and hand them over, so nothing is carried from one call to the next. An
 * indicator property takes its own path in each: bars by code in the histogram, stacked bars by
 * layer in the profile. Series and axes are added to the chart before attachAxis joins them.
 */
#include "OQUpscalingQcCharts.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QObject>
#include <QPen>
#include <QValueAxis>
#include <cmath>

#include "AxisTicks.h"
#include "ChartAxes.h"
#include "DarezerLib.h"
#include "Durvex_gui_init.h"
#include "PropertyUnit.h"
#include "SGrid.h"
#include "UpscalingQcTables.h"
#include "UpscalingQcText.h"

namespace Durvex {

namespace {

const QColor kFine(31, 119, 180), kCoarse(230, 120, 20);

// removeAllSeries deletes the series, but removeAxis gives the axis back to the caller, so each
// one is deleted here or it would leak at every redraw. The loop runs over the list that axes()
// returned, not over the chart's own.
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
    // Two points per bin make the flat top of a step. Shares 0.2 and 0.5 on edges 0, 1, 2 give
    // (0,0), (0,20), (1,20), (1,50), (2,50), (2,0): shares become percent, and the first and last
    // points bring the outline down to zero.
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
    // The fill is translucent so that the histogram drawn first still shows through the second.
    fill.setAlpha(90);
    area->setBrush(fill);
    area->setPen(QPen(colour, 1.5));
    return area;
}

// A value axis over [lo, hi] on round ticks, in decades when `log`.
QAbstractAxis* value_axis(bool log, const QString& title, double lo, double hi) {
    // The two axis classes share no range setup here, so each branch makes its own type and
    // returns it as the common base. A log axis needs lo above zero.
    if (log) {
        auto* axis = new QLogValueAxis;
        axis->setTitleText(title);
        ChartAxes::set_round_ticks(axis, lo, hi);
        return axis;
    }
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    ChartAxes::set_round_ticks(axis, lo, hi);
    return axis;
}

// The axis title of a property's values: its name, with its unit where the grid's property
// tells one.
QString value_title(const std::string& grid, const std::string& property) {
    // When the grid or the property is no longer found, the title falls back to the bare property
    // name, so a report can still be drawn.
    const Orvane::SGrid* g = Orvane::DarezerLib::instance()->find_sgrid(grid);
    const Orvane::GridProperty* p = g ? g->find_property(property) : nullptr;
    return name(p ? Orvane::property_title(*p) : property);
}

}  // namespace

void OQUpscalingQcCharts::fill_histogram(QChart* chart, const UpscalingQcReport& r, int i) {
    clear(chart);
    // The index is not checked: it must lie within the report's comparisons.
    const UpscalingQcReport::Comparison& c = r.comparisons[size_t(i)];
    chart->setTitle(QObject::tr("Distribution of %1 (fine) and %2 (coarse)")
                        .arg(name(c.fine_property), name(c.coarse_property)));
    auto* y = new QValueAxis;
    y->setTitleText(QObject::tr("% of volume"));
    y->setLabelFormat("%g");
    // Codes are labels rather than quantities, so they go on a category axis. The labels and both
    // bar sets are filled in one loop, which keeps bar n under label n.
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
        double top = 0;
        for (const UpscalingQcReport::CodeShare& share : c.codes)
            top = std::max({top, 100 * share.fine, 100 * share.coarse});
        // The lower limit of 1 % keeps the axis from collapsing to an empty range when the shares
        // are all zero.
        ChartAxes::set_round_ticks(y, 0, std::max(1.0, top), 6, 0);
        return;
    }
    // Without bins there are no edges to span a value axis, so the chart keeps its title and the
    // percent axis alone.
    if (c.fine_histogram.empty()) {
        chart->addAxis(y, Qt::AlignLeft);
        return;
    }
    QAbstractAxis* x = value_axis(c.histogram_log, value_title(r.fine_grid, c.fine_property),
                                  UpscalingQcTables::bin_edge(c, 0),
                                  UpscalingQcTables::bin_edge(c, int(c.fine_histogram.size())));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Here the maximum is kept as a fraction and turned into percent at the end. The coarse
    // histogram is read at the fine one's bin indices, so it must have at least as many bins.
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
    ChartAxes::set_round_ticks(y, 0, std::max(1.0, 100 * top), 6, 0);
}

void OQUpscalingQcCharts::fill_profile(QChart* chart, const UpscalingQcReport& r, int i) {
    clear(chart);
    const UpscalingQcReport::Comparison& c = r.comparisons[size_t(i)];
    if (r.indicator) return fill_code_fractions(chart, c);
    chart->setTitle(QObject::tr("Mean by coarse layer"));
    // The first series sets the layer count for the whole chart; the others are indexed up to it
    // on both sides and must not be shorter.
    const size_t layers = c.profile.empty() ? 0 : c.profile.front().fine.size();
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const UpscalingQcReport::ProfileSeries& s : c.profile)
        for (size_t l = 0; l < layers; ++l)
            for (double v : {s.fine[l], s.coarse[l]})
                if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
    // With no finite mean at all, lo is still +infinity and hi -infinity; the plain range 0 to 1
    // stands in for them.
    if (!(lo <= hi)) lo = 0, hi = 1;
    // Log scale needs positive means that span at least a factor of ten: 5 to 50 qualifies, 5 to
    // 49 does not. Properties other than permeability stay linear either way.
    const bool decades = lo > 0 && hi >= 10 * lo;
    QAbstractAxis* x = value_axis(r.property_class == "permeability" && decades,
                                  value_title(r.fine_grid, c.fine_property), lo, hi);
    auto* y = new QValueAxis;
    y->setTitleText(QObject::tr("coarse layer (K)"));
    y->setReverse(true);
    y->setLabelFormat("%d");
    // Half a layer of margin at each end keeps the first and last points off the frame: 10 layers
    // give 0.5 to 10.5.
    y->setRange(0.5, double(layers) + 0.5);
    // Ticks on the layers themselves, on round numbers, at most about a dozen labels.
    y->setTickType(QValueAxis::TicksDynamic);
    const double step = Orvane::AxisTicks::round_up(std::max(1.0, double(layers) / 12));
    // With a step above one the labels fall on multiples of the step; with a step of one they
    // start at layer 1.
    y->setTickAnchor(step > 1 ? 0 : 1);
    y->setTickInterval(step);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (const UpscalingQcReport::ProfileSeries& s : c.profile) {
        for (int side = 0; side < 2; ++side) {
            auto* line = new QLineSeries;
            const std::vector<double>& v = side ? s.coarse : s.fine;
            // A layer without a finite mean is skipped, so the line runs straight between its
            // neighbours. Index l is drawn at K = l + 1.
            for (size_t l = 0; l < layers; ++l)
                if (std::isfinite(v[l])) line->append(v[l], double(l + 1));
            line->setPen(QPen(side ? kCoarse : kFine, side ? 2.0 : 1.5));
            // Visible points also show a layer that stands alone, where a line would have no
            // length.
            line->setPointsVisible(true);
            line->setName(side ? QObject::tr("coarse") : QObject::tr("fine"));
            chart->addSeries(line);
            line->attachAxis(x);
            line->attachAxis(y);
        }
    }
}

void OQUpscalingQcCharts::fill_code_fractions(QChart* chart,
                                              const UpscalingQcReport::Comparison& c) {
    chart->setTitle(QObject::tr("Code fractions by coarse layer"));
    const size_t layers = c.profile.empty() ? 0 : c.profile.front().fine.size();
    // One bar for the fine and one for the coarse model in each layer, each stacked by code, so
    // that the legend names the codes alone.
    static const QColor colours[] = {
        QColor(31, 119, 180), QColor(44, 160, 44),   QColor(214, 39, 40),   QColor(148, 103, 189),
        QColor(140, 86, 75),  QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34)};
    auto* bars = new QHorizontalStackedBarSeries;
    bars->setBarWidth(0.9);
    for (size_t n = 0; n < c.profile.size(); ++n) {
        const UpscalingQcReport::ProfileSeries& s = c.profile[n];
        auto* set = new QBarSet(name(s.name));
        // The colours repeat after eight codes, so the ninth looks like the first.
        set->setColor(colours[n % std::size(colours)]);
        set->setBorderColor(Qt::white);
        // Each layer adds its fine value and then its coarse one, the same order as the categories
        // below. A non-finite fraction becomes zero instead of being skipped, since a missing
        // entry would shift the later bars onto wrong layers.
        for (size_t l = 0; l < layers; ++l)
            for (double v : {s.fine[l], s.coarse[l]}) *set << (std::isfinite(v) ? v : 0.0);
        bars->append(set);
    }
    chart->addSeries(bars);
    QStringList categories;
    for (size_t l = 0; l < layers; ++l)
        categories << QObject::tr("K%1 fine").arg(l + 1) << QObject::tr("K%1 coarse").arg(l + 1);
    auto* y = new QBarCategoryAxis;
    y->append(categories);
    y->setTitleText(QObject::tr("coarse layer (K)"));
    y->setReverse(true);
    auto* x = new QValueAxis;
    x->setTitleText(QObject::tr("volume fraction"));
    ChartAxes::set_round_ticks(x, 0, 1, 5, 0);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
}

}  // namespace Durvex
