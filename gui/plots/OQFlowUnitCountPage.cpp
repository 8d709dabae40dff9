/*
 * Plots the grouping objective against the number of flow units and lets a double-click on a point
 * apply that number. refresh() refills the panel list and then calls redraw(), which computes
 * curve_ and replaces the whole chart. curve_ is the shared state: the chart, the hit test and the
 * exported table all read it, so they agree on the objective values. An applied count goes back to
 * the analysis window as a new list of flow units.
 */
#include "OQFlowUnitCountPage.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "AxisTicks.h"
#include "ChartAxes.h"
#include "Durvex_gui_init.h"
#include "FlowUnitCountChoice.h"
#include "Logger.h"
#include "OQChartExportBar.h"
#include "OQFlowUnitPanel.h"
#include "SGrid.h"
#include "keep_labels_whole.h"

namespace Durvex {

OQFlowUnitCountPage::OQFlowUnitCountPage(const FlowUnitPlotSource& source, QWidget* parent)
    : QWidget(parent), source_(source) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Panel"), this));
    panel_combo_ = new QComboBox(this);
    panel_combo_->setToolTip(tr("The panel whose layer means are grouped."));
    row->addWidget(panel_combo_, 1);
    hint_ = new QLabel(tr("Double-click a point to make that number of flow units."), this);
    row->addWidget(hint_);
    layout->addLayout(row);
    // This empty chart only stands in until the first redraw() replaces and deletes it.
    view_ = new QChartView(new QChart, this);
    view_->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(view_, 1);
    export_bar_ = new OQChartExportBar(
        view_, "flow_unit_count", [this] { return table(); }, this);
    layout->addWidget(export_bar_);
    // activated fires for the user's choice only, so refilling the list in refresh() does not
    // trigger redraws.
    connect(panel_combo_, &QComboBox::activated, this, &OQFlowUnitCountPage::redraw);
    // A graphics view receives its mouse events on the viewport, so the filter sits there and not
    // on the view.
    view_->viewport()->installEventFilter(this);
}

// The chart's own double-click signals carry no reliable position (the line item over the
// points reports the last hover position), so the view's double-click is read here.
bool OQFlowUnitCountPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const int count = countAt(static_cast<QMouseEvent*>(event)->position());
        // A count of 0 means no point was hit, and the event then goes its normal way.
        if (count > 0) {
            applyNumberOfUnits(count);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int OQFlowUnitCountPage::countAt(const QPointF& position) const {
    QChart* chart = view_->chart();
    // The series is looked up by name each time because every redraw makes new ones; an empty
    // curve's chart has none.
    QAbstractSeries* points = nullptr;
    for (QAbstractSeries* s : chart->series())
        if (s->objectName() == "objective_points") points = s;
    if (!points) return 0;
    // Viewport pixels go through the scene into chart coordinates, the system in which
    // mapToPosition() gives the points.
    const QPointF at = chart->mapFromScene(view_->mapToScene(position.toPoint()));
    constexpr double reach = 12.0;  // pixels around a point's centre
    int best = 0;
    // Starting from the reach leaves out points farther away; of two equally near points the later
    // one wins.
    double best_distance = reach;
    for (size_t i = 0; i < curve_.objective.size(); ++i) {
        // With minUnits 3, entry 2 of the curve stands for 5 units.
        const double n = double(curve_.minUnits + i);
        const QPointF p = chart->mapToPosition(QPointF(n, curve_.objective[i]), points);
        const double d = std::hypot(p.x() - at.x(), p.y() - at.y());
        if (d <= best_distance) {
            best_distance = d;
            best = int(n);
        }
    }
    return best;
}

OQFlowUnitPanel* OQFlowUnitCountPage::chosenPanel() const {
    const std::vector<OQFlowUnitPanel*> panels = source_.panels();
    const int index = panel_combo_->currentIndex();
    // The list's index is also the index into panels(), as refresh() fills it in that order. An
    // empty list has index -1 and gives null, as does a panel removed since the last refresh.
    return index >= 0 && size_t(index) < panels.size() ? panels[size_t(index)] : nullptr;
}

void OQFlowUnitCountPage::refresh() {
    // The position is kept, not the panel itself: index 4 with three panels left becomes 2, and -1
    // from an empty list becomes 0.
    const int kept = panel_combo_->currentIndex();
    panel_combo_->clear();
    for (const OQFlowUnitPanel* panel : source_.panels())
        panel_combo_->addItem(FlowUnitPlotSource::label(panel));
    if (panel_combo_->count() > 0)
        panel_combo_->setCurrentIndex(std::clamp(kept, 0, panel_combo_->count() - 1));
    redraw();
}

void OQFlowUnitCountPage::redraw() {
    // Reset first, so that a missing panel or missing statistics leaves an empty curve and not the
    // previous panel's.
    curve_ = FlowUnitObjectiveCurve();
    const OQFlowUnitPanel* panel = chosenPanel();
    if (panel && source_.hasStatistics(panel))
        curve_ = FlowUnitCountChoice::objective(*panel->get_manager(), source_.stratUnits());
    // setChart() gives the old chart back to the caller, so it is deleted here, after the view has
    // let go of it.
    QChart* old = view_->chart();
    view_->setChart(buildChart());
    keep_labels_whole(view_);
    delete old;
    if (const Orvane::SGrid* grid = source_.grid())
        export_bar_->setBaseName("flow_unit_count_" + QString::fromStdString(grid->name()));
    // With no curve the whole export bar is off, pictures included.
    export_bar_->setEnabled(!curve_.objective.empty());
}

QChart* OQFlowUnitCountPage::buildChart() {
    const ChartAxes axes(tr("Number of flow units"), tr("Within-unit heterogeneity"));
    QChart* chart = axes.chart;
    const OQFlowUnitPanel* panel = chosenPanel();
    // An empty curve gets a chart with only a title, which returns before the code below that
    // indexes the objective.
    if (curve_.objective.empty()) {
        chart->setTitle(panel ? tr("Press Update in the Flow Unit Analysis to compute %1")
                                    .arg(FlowUnitPlotSource::label(panel))
                              : tr("No panel to group by"));
        return chart;
    }
    QString title =
        tr("Grouping by number of flow units: %1").arg(FlowUnitPlotSource::label(panel));
    if (source_.outOfDate(panel)) title += tr(" (out of date: press Update)");
    chart->setTitle(title);

    const int first = int(curve_.minUnits), last = int(curve_.maxUnits());
    double top = 0.0;
    for (double v : curve_.objective) top = std::max(top, v);
    QValueAxis* x_axis = axes.x;
    // Half a unit on each side keeps the first and last points off the frame.
    x_axis->setRange(first - 0.5, last + 0.5);
    x_axis->setLabelFormat("%d");
    x_axis->setTickType(QValueAxis::TicksDynamic);
    // Up to 12 counts pass 1 to the rounding, while 30 counts pass 2.5; the lower bound avoids
    // ticks between whole numbers of units.
    const double step = Orvane::AxisTicks::round_up(std::max(1.0, (last - first + 1) / 12.0));
    // Larger steps are anchored at 0 so that ticks fall on multiples of the step; a step of 1
    // starts at the first count.
    x_axis->setTickAnchor(step > 1 ? 0 : first);
    x_axis->setTickInterval(step);
    // A curve of zeros would give an axis without height, so 1 is used as its top.
    ChartAxes::set_round_ticks(axes.y, 0, top > 0 ? top : 1.0);

    auto* line = new QLineSeries;
    line->setObjectName("objective_line");
    line->setName(tr("Objective"));
    line->setPen(QPen(QColor(30, 90, 200), 1.5));
    auto* points = new QScatterSeries;
    points->setObjectName("objective_points");
    points->setName(tr("Number of flow units"));
    points->setMarkerSize(8);
    points->setColor(QColor(30, 90, 200));
    for (size_t i = 0; i < curve_.objective.size(); ++i) {
        line->append(first + double(i), curve_.objective[i]);
        points->append(first + double(i), curve_.objective[i]);
    }
    axes.add(line);
    axes.add(points);
    axes.hide_from_legend(points);

    const std::vector<int> units = source_.flowUnits();
    // The last layer's number serves as the count, which relies on units being numbered upwards
    // from the first layer: 1, 1, 2, 3, 3 gives 3. table() does the same.
    const int current = units.empty() ? 0 : units.back();
    auto* marked = new QScatterSeries;
    marked->setObjectName("current_count");
    marked->setName(tr("Current: %1").arg(current));
    marked->setMarkerSize(14);
    marked->setColor(QColor(200, 40, 40));
    if (current >= first && current <= last)
        marked->append(current, curve_.objective[size_t(current - first)]);
    // Added even without a point, so the legend still names the current count when it lies outside
    // the curve. With first 3 and current 5 the marker sits on objective entry 2.
    axes.add(marked);

    return chart;
}

// Works on the panel's present statistics and not on curve_, so it first needs statistics that
// cover every layer. The result is false when the panel, window or statistics are missing or no
// grouping is found.
bool OQFlowUnitCountPage::applyNumberOfUnits(int count) {
    OQFlowUnitPanel* panel = chosenPanel();
    OQFlowUnitWidget* widget = source_.widget();
    if (!panel || !widget || !source_.hasStatistics(panel)) {
        Orvane::Logger::fatal(
            tr("Press Update in the Flow Unit Analysis before choosing the number of flow "
               "units.\n")
                .toStdString());
        return false;
    }
    // As the grouping does: statistics brought up to date first.
    if (source_.outOfDate(panel)) widget->updateStatistics();
    // The grouping is collected here first, so when none is found the window keeps its flow units.
    Orvane::List<int> units;
    if (!FlowUnitCountChoice::units(*panel->get_manager(), source_.stratUnits(), count, units))
        return false;
    widget->setFlowUnit(units);
    return true;
}

ChartTable OQFlowUnitCountPage::table() const {
    ChartTable table;
    table.header = {tr("Number of Flow Units"), tr("Objective"), tr("Current")};
    const std::vector<int> units = source_.flowUnits();
    const int current = units.empty() ? 0 : units.back();
    // An empty curve yields a table with only the header.
    for (size_t i = 0; i < curve_.objective.size(); ++i) {
        const int n = int(curve_.minUnits + i);
        // The last column holds "1" in the row of the current count and "0" elsewhere.
        table.rows << QStringList{QString::number(n), OQChartExport::number(curve_.objective[i]),
                                  n == current ? "1" : "0"};
    }
    return table;
}

}  // namespace Durvex
