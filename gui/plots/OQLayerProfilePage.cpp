/*
 * Draws one chart for each panel that has statistics, all in a row that scrolls sideways, and
 * offers the same numbers as a table for export. A refresh throws away the old views and builds
 * new ones from the shared source, so no chart is ever updated in place. Layer numbers count from
 * 1 on the axis and in the table, while the vectors behind them count from 0. In each chart the
 * axis ranges are settled first, because the shaded bands take their width from them, and the
 * lines are added after the bands.
 */
#include "OQLayerProfilePage.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "AxisTicks.h"
#include "ChartAxes.h"
#include "Durvex_gui_init.h"
#include "LayerProfile.h"
#include "OQChartExportBar.h"
#include "OQFlowUnitPanel.h"
#include "SGrid.h"
#include "keep_labels_whole.h"

namespace Durvex {

namespace {

// A layer or unit without a value becomes NaN rather than being skipped, so that index i still
// means layer or unit i + 1.
std::vector<double> means_of(const Orvane::List<Orvane::GSData>& list) {
    std::vector<double> means;
    means.reserve(list.size());
    for (const Orvane::GSData& d : list) means.push_back(d.has_value() ? d.mean : std::nan(""));
    return means;
}

}  // namespace

OQLayerProfilePage::OQLayerProfilePage(const FlowUnitPlotSource& source, QWidget* parent)
    : QWidget(parent), source_(source) {
    auto* layout = new QVBoxLayout(this);
    empty_label_ = new QLabel(
        tr("Choose a property in a panel of the Flow Unit Analysis and press Update to see its "
           "profile."),
        this);
    empty_label_->setWordWrap(true);
    layout->addWidget(empty_label_);
    // Created without a parent because the scroll area takes ownership of it in setWidget below.
    charts_ = new QWidget;
    charts_layout_ = new QHBoxLayout(charts_);
    charts_layout_->setContentsMargins(0, 0, 0, 0);
    // Profiles side by side each keep the width their labels need: the row scrolls sideways
    // where the window is narrower than all of them.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(charts_);
    layout->addWidget(scroll_, 1);
    // The bar is given the inner row of charts rather than the scroll area, and it calls back for
    // the table when it needs one, so the numbers are read at that moment.
    export_bar_ = new OQChartExportBar(
        charts_, "layer_profile", [this] { return table(); }, this);
    layout->addWidget(export_bar_);
}

void OQLayerProfilePage::refresh() {
    // Deleting a view also takes it out of the layout and destroys its chart; the list is cleared
    // straight afterwards because its pointers are then dangling.
    for (QChartView* view : views_) delete view;
    views_.clear();
    for (const OQFlowUnitPanel* panel : source_.panels()) {
        // Panels without statistics get no view, so an index into views_ is not an index into the
        // source's panels.
        if (!source_.hasStatistics(panel)) continue;
        auto* view = new QChartView(buildChart(panel), charts_);
        view->setRenderHint(QPainter::Antialiasing);
        keep_labels_whole(view);
        charts_layout_->addWidget(view);
        views_.push_back(view);
    }
    // As tall as the profiles need, as wide as one of them.
    scroll_->setMinimumSize(
        views_.empty() ? 0 : views_.front()->minimumWidth(),
        charts_->minimumSizeHint().height() + scroll_->horizontalScrollBar()->sizeHint().height());
    empty_label_->setVisible(views_.empty());
    export_bar_->setEnabled(!views_.empty());
    // Without a grid the export name stays as it was.
    if (Orvane::SGrid* grid = source_.grid())
        export_bar_->setBaseName("layer_profile_" + QString::fromStdString(grid->name()));
}

// Turns the panel's layer and unit means into runs, steps and boundaries with LayerProfile, then
// draws them with the value across and the depth down. The caller takes over the chart by handing
// it to a view.
QChart* OQLayerProfilePage::buildChart(const OQFlowUnitPanel* panel) {
    const FlowUnitStatsManager* manager = panel->get_manager();
    const std::vector<double> layer_means = means_of(manager->getUnitAvrgList());
    const std::vector<double> unit_means = means_of(manager->getFlowAvrgList());
    const std::vector<int> units = source_.flowUnits();
    const std::vector<int> strat = source_.stratUnits();
    LayerProfile profile;
    LayerProfile::build(layer_means, units, unit_means, strat, profile);

    const QString unit = FlowUnitPlotSource::unit(panel);
    const ChartAxes axes(unit.isEmpty() ? tr("Layer mean") : tr("Layer mean (%1)").arg(unit), "K");
    QChart* chart = axes.chart;
    QString title = FlowUnitPlotSource::label(panel);
    if (source_.outOfDate(panel)) title += tr(" (out of date: press Update)");
    chart->setTitle(title);

    // The value range of both lines, on round ticks with the points clear of the frame.
    double lo = INFINITY, hi = -INFINITY;
    // The range starts inverted, so the first value sets both ends. Unit means are included
    // because the step line has to fit in the frame too; non-finite ones are passed over.
    for (const auto& run : profile.layerRuns)
        for (const auto& p : run) lo = std::min(lo, p.value), hi = std::max(hi, p.value);
    for (const auto& u : profile.units)
        if (std::isfinite(u.mean)) lo = std::min(lo, u.mean), hi = std::max(hi, u.mean);
    // Still inverted when there was nothing to draw; the axis then falls back to 0 to 1.
    if (!(lo <= hi)) lo = 0, hi = 1;
    const int layers = int(layer_means.size());

    ChartAxes::set_round_ticks(axes.x, lo, hi);
    QValueAxis* k_axis = axes.y;
    k_axis->setReverse(true);
    // Layer k fills the depths k - 0.5 to k + 0.5, so the first and last layers have their full
    // height inside the frame.
    k_axis->setRange(0.5, layers + 0.5);
    k_axis->setLabelFormat("%d");
    k_axis->setTickType(QValueAxis::TicksDynamic);
    // Aims at no more than about 15 labels: 60 layers give 60 / 15 = 4 before rounding up, and 10
    // layers give the minimum of 1.
    const double step = Orvane::AxisTicks::round_up(std::max(1.0, layers / 15.0));
    // With a step above 1 the ticks are multiples of it: a step of 5 labels layers 5, 10, 15 and
    // not 1, 6, 11.
    k_axis->setTickAnchor(step > 1 ? 0 : 1);
    k_axis->setTickInterval(step);
    // The stratigraphic units between their boundary lines, named on the right. The category
    // axis does not place its labels on a reversed axis, so it runs upwards with the depths
    // mirrored: depth d sits at layers + 1 - d.
    auto* strat_axis = new QCategoryAxis;
    strat_axis->setRange(0.5, layers + 0.5);
    strat_axis->setStartValue(0.5);
    strat_axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    strat_axis->setGridLinePen(QPen(Qt::darkGray, 1, Qt::DashLine));
    const QStringList names = source_.stratNames();
    // Categories must be appended with rising end values, and on the mirrored axis the deepest
    // unit comes first. With 10 layers and two units that meet at depth 4.5, the lower one ends at
    // 11 - 4.5 = 6.5 and the upper one at 11 - 0.5 = 10.5.
    for (int s = int(names.size()) - 1; s >= 0; --s) {
        const double top = s == 0 ? 0.5
                           : size_t(s - 1) < profile.stratBoundaries.size()
                               ? profile.stratBoundaries[size_t(s - 1)].first
                               : 0.5;
        // Category labels must differ: a repeated name gets trailing blanks.
        QString name = names[s];
        while (strat_axis->categoriesLabels().contains(name)) name += ' ';
        strat_axis->append(name, layers + 1 - top);
    }
    // No series is attached to this axis here; its lines meet the right depths because its range
    // equals that of the K axis. Changing one range means changing the other.
    chart->addAxis(strat_axis, Qt::AlignRight);

    // Alternate flow units shaded across the whole plot, under everything else.
    const double left = axes.x->min(), right = axes.x->max();
    // Starts at index 1 in steps of two, so the second, fourth and further even units are shaded
    // and the first stays plain.
    for (size_t u = 1; u < profile.units.size(); u += 2) {
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append(left, profile.units[u].top);
        upper->append(right, profile.units[u].top);
        lower->append(left, profile.units[u].bottom);
        lower->append(right, profile.units[u].bottom);
        auto* band = new QAreaSeries(upper, lower);
        // An area series does not own its bounding lines.
        upper->setParent(band);
        lower->setParent(band);
        band->setObjectName("unit_band");
        band->setPen(Qt::NoPen);
        band->setBrush(QColor(220, 228, 240));
        axes.add(band);
        axes.hide_from_legend(band);
    }

    const QPen layer_pen(QColor(30, 90, 200), 1.5);
    bool first = true;
    // Each run is a series of its own, so that no line is drawn from one run to the next. They all
    // share a name, and only the first is kept in the legend.
    for (const auto& run : profile.layerRuns) {
        auto* line = new QLineSeries;
        line->setObjectName("layer_mean");
        line->setName(tr("Layer mean"));
        line->setPen(layer_pen);
        for (const auto& p : run) line->append(p.value, p.layer);
        axes.add(line);
        if (!first) axes.hide_from_legend(line);
        first = false;
    }
    // One scatter series covers all the runs, which keeps a run of a single layer visible although
    // its line has no length.
    auto* points = new QScatterSeries;
    points->setObjectName("layer_points");
    points->setMarkerSize(6);
    points->setColor(layer_pen.color());
    points->setBorderColor(layer_pen.color());
    for (const auto& run : profile.layerRuns)
        for (const auto& p : run) points->append(p.value, p.layer);
    axes.add(points);
    axes.hide_from_legend(points);
    // The units are captured by value, so the tooltip shows the grouping the chart was drawn with.
    // The point's y is the layer number: 7 reads units[6], and a layer outside the list shows unit
    // 0. With the chart as context, the connection ends when the chart is deleted.
    connect(points, &QScatterSeries::hovered, chart, [units](const QPointF& p, bool on) {
        if (!on) return QToolTip::hideText();
        const int layer = int(std::lround(p.y()));
        const int unit = layer >= 1 && layer <= int(units.size()) ? units[size_t(layer) - 1] : 0;
        QToolTip::showText(
            QCursor::pos(),
            QObject::tr("Layer %1, flow unit %2: %3").arg(layer).arg(unit).arg(p.x(), 0, 'g', 6));
    });

    first = true;
    for (const auto& step : profile.unitSteps) {
        auto* line = new QLineSeries;
        line->setObjectName("unit_mean");
        line->setName(tr("Flow unit mean"));
        line->setPen(QPen(QColor(200, 40, 40), 2));
        for (const auto& p : step) line->append(p.value, p.depth);
        axes.add(line);
        if (!first) axes.hide_from_legend(line);
        first = false;
    }
    return chart;
}

ChartTable OQLayerProfilePage::table() const {
    ChartTable table;
    table.header = {tr("Layer"), tr("Flow Unit"), tr("Stratigraphic Unit")};
    std::vector<std::vector<double>> layer_means, unit_means;
    for (const OQFlowUnitPanel* panel : source_.panels()) {
        if (!source_.hasStatistics(panel)) continue;
        const QString label = FlowUnitPlotSource::label(panel);
        // Two columns per panel, in the order in which the rows below append them.
        table.header << label + " " + tr("Layer Mean") << label + " " + tr("Flow Unit Mean");
        layer_means.push_back(means_of(panel->get_manager()->getUnitAvrgList()));
        unit_means.push_back(means_of(panel->get_manager()->getFlowAvrgList()));
    }
    const std::vector<int> units = source_.flowUnits();
    for (int l = 0; l < source_.numLayers(); ++l) {
        // The unit list and each panel's layer means must cover all numLayers layers, since they
        // are indexed directly.
        const int u = units[size_t(l)];
        QStringList row{QString::number(l + 1), QString::number(u), source_.stratName(l)};
        for (size_t p = 0; p < layer_means.size(); ++p) {
            row << OQChartExport::number(layer_means[p][size_t(l)]);
            // Unit numbers count from 1: unit 3 reads entry 2. Unit 0, or one beyond the panel's
            // means, is passed on as NaN.
            row << OQChartExport::number(
                u >= 1 && size_t(u) <= unit_means[p].size() ? unit_means[p][size_t(u) - 1] : NAN);
        }
        table.rows << row;
    }
    return table;
}

}  // namespace Durvex
