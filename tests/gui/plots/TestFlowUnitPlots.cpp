/*
 * Drives the flow unit dialog through its widgets and checks the plot window it opens, with its
 * layer profile, Lorenz and unit count pages. A test builds a small grid and calls open_plots,
 * which selects a property, updates the statistics and presses the plots button. The test then
 * finds series in the charts by object name and compares their points with values worked out by
 * hand. The open dialog is kept in g_open, so a test can change units or panels later and cleanup
 * can close it. The grid has to exist before open_plots, and events are processed after a change
 * before the charts are read again.
 */
#include "TestFlowUnitPlots.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <cmath>

#include "DarezerLib.h"
#include "FlowUnitFixture.h"
#include "GridVerbs.h"
#include "HostFixture.h"
#include "OQChartExportBar.h"
#include "OQFlowUnitCountPage.h"
#include "OQFlowUnitDialog.h"
#include "OQFlowUnitPlotWindow.h"
#include "OQFlowUnitPropertyPanel.h"
#include "OQFlowUnitRatioPanel.h"
#include "OQFlowUnitWidget.h"
#include "OQGObjContextSelector.h"
#include "OQLayerProfilePage.h"
#include "OQLorenzPage.h"
#include "SGrid.h"
#include "ScriptedAnswerer.h"
#include "TestGrids.h"
#include "XMShell.h"

using namespace Durvex;
using namespace Durvex::Test;

namespace {
// Kept outside the tests because a failed QVERIFY returns from the test at once; cleanup can still
// reach the dialog and close it. Each open_plots call overwrites it, so a test opens one dialog at
// a time.
OpenDialog g_open;

// The analysis of `grid` with one property panel on `property`, updated, and its plot window
// opened by the "Plots..." button.
OQFlowUnitPlotWindow* open_plots(const QString& grid, const QString& property) {
    // "coarse" is the name under which doubleClickMakesThatManyUnits later looks up the grid that
    // the dialog builds.
    g_open = open_dialog({{"sgrid", grid.toStdString()}, {"for_sgrid", "coarse"}});
    OQFlowUnitWidget* w = g_open.widget;
    // The panel count comes first, since panel 0 is fetched right after it.
    w->propertySpinBox()->setValue(1);
    OQFlowUnitPropertyPanel* panel = w->getPropertyPanel(0);
    panel->propertySelector()->setCurrentIndex(panel->propertySelector()->find_item(property));
    // Setting the index in code does not raise a combo box's textActivated, which stands for a
    // choice by the user, so the signal is emitted by hand.
    emit panel->propertySelector()->textActivated(property);
    w->updateStatistics();
    auto* button = g_open.shell->widget()->findChild<QPushButton*>("plots_button");
    // A null result lets the caller's QVERIFY(window) report the missing button, where clicking on
    // null would crash.
    if (!button) return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    return g_open.dialog->plotWindow();
}

// Finds the nth series, counted from 0, among those with the given object name. The name is
// compared first, so nth only drops on a match: with nth = 1 the first match lowers it to 0 and
// the second is returned. The result is null if there are too few matches or the series is not an
// S.
template <class S = QXYSeries>
S* series(QChart* chart, const QString& name, int nth = 0) {
    for (QAbstractSeries* s : chart->series())
        if (s->objectName() == name && nth-- == 0) return qobject_cast<S*>(s);
    return nullptr;
}

int count_series(QChart* chart, const QString& name) {
    int n = 0;
    for (QAbstractSeries* s : chart->series()) n += s->objectName() == name;
    return n;
}

// A missing series gives an empty list, so the size checks in the tests fail before any point is
// indexed.
QList<QPointF> points_of(QChart* chart, const QString& name) {
    QXYSeries* s = series(chart, name);
    return s ? s->points() : QList<QPointF>();
}

// The properties hold floats.
bool near(double a, double b) {
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
}

// A 2 x 2 x 5 grid in units of 3 and 2 layers with "v" = 1, 1.2, 5, 5.1, 9 down the layers.
void add_steps_property(Orvane::SGrid* grid) {
    // The property is created as all zeros and then overwritten.
    add_linear_property(grid, "v", "none", 0, 0, 0, 0);
    const float values[] = {1, 1.2f, 5, 5.1f, 9};
    auto& v = grid->find_property("v")->values();
    // Cells are stored layer by layer, four to a layer, so c / 4 is the layer: cells 0 to 3 get 1,
    // cells 4 to 7 get 1.2. A grid with more than five layers would read past the array.
    for (size_t c = 0; c < v.size(); ++c) v[c] = values[c / 4];
}

}  // namespace

// Runs once before the first test, so the registration stays outside the reset that init makes for
// every row.
void TestFlowUnitPlots::initTestCase() {
    Orvane::register_grid_verbs();
}

void TestFlowUnitPlots::init() {
    reset_host();
}

// Qt Test calls this after a failed test too. The dialog is closed while the grids it works on
// still exist, and only then is the host reset.
void TestFlowUnitPlots::cleanup() {
    close_dialog(g_open);
    reset_host();
}

// The fixture's "poro" = 0.1 + 0.01 k + 0.001 i and "perm" = 10 + 5 k + j on cells of
// thickness 1: per layer k, mean poro 0.1005 + 0.01 k and mean perm 10.5 + 5 k.
// What a reader of each plot's legend sees: one entry per curve, none for the markers that
// only repeat a curve's points or for the shading.
void TestFlowUnitPlots::legendNamesEachCurveOnce() {
    make_units_grid("g", {3, 2});
    OQFlowUnitPlotWindow* window = open_plots("g", "poro");
    QVERIFY(window);
    // The last entry reads 5 because a fresh analysis makes each of the five layers its own flow
    // unit.
    const struct {
        QChart* chart;
        QStringList entries;
    } plots[] = {
        {window->profilePage()->views()[0]->chart(), {"Layer mean", "Flow unit mean"}},
        {window->lorenzPage()->view()->chart(), {"Homogeneous", "Layers", "Flow-unit boundaries"}},
        {window->countPage()->view()->chart(), {"Objective", "Current: 5"}},
    };
    for (const auto& plot : plots) {
        QStringList shown;
        // A legend has markers for hidden entries as well, so only the visible ones are collected,
        // in the order the reader sees them.
        for (QLegendMarker* marker : plot.chart->legend()->markers())
            if (marker->isVisible()) shown << marker->label();
        QCOMPARE(shown, plot.entries);
    }
}

// Layer means d, d + step, ... d + 4 step (2 x 2 cells a layer): the value axis is labelled at
// round steps from a multiple of the step at or below the data (never below zero for values
// that are never negative) to one at or above it, and reaches a little beyond those ticks so
// that the points on them are whole.
void TestFlowUnitPlots::profileAxisOnRoundTicks_data() {
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("interval");
    QTest::addColumn<QString>("label");
    // The layer means are 0.1, 10.1 and so on up to 40.1; with a step of 10 the enclosing ticks
    // are 0 and 50.
    QTest::newRow("near zero") << 0.1 << 10.0 << 0.0 << 50.0 << 10.0 << "%.0f";
    QTest::newRow("far from zero") << 100.0 << 1.0 << 100.0 << 104.0 << 1.0 << "%.0f";
    QTest::newRow("from zero") << 0.0 << 1.0 << 0.0 << 4.0 << 1.0 << "%.0f";
    // The means are -5, -3, -1, 1 and 3. The multiples of 2 that enclose them are -6 and 4, so an
    // axis may start below zero when the data does.
    QTest::newRow("negative") << -5.0 << 2.0 << -6.0 << 4.0 << 2.0 << "%.0f";
    QTest::newRow("fractions") << 0.12 << 0.01 << 0.12 << 0.16 << 0.01 << "%.2f";
    // All layers have the same mean, so the data has no span of its own; the axis must still open
    // up around 0.2, here by 0.02 on each side.
    QTest::newRow("constant") << 0.2 << 0.0 << 0.18 << 0.22 << 0.01 << "%.2f";
}

void TestFlowUnitPlots::profileAxisOnRoundTicks() {
    QFETCH(double, first);
    QFETCH(double, step);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, interval);
    QFETCH(QString, label);
    Orvane::SGrid* grid = make_units_grid("g", {3, 2});
    // The coefficients are for i, j and k, then the constant. With none for i and j, each layer is
    // uniform and layer k has the mean first + k * step.
    add_linear_property(grid, "v", "permeability", 0.0, 0.0, step, first);
    OQFlowUnitPlotWindow* window = open_plots("g", "v");
    QVERIFY(window);
    QValueAxis* axis = nullptr;
    for (QAbstractAxis* a : window->profilePage()->views()[0]->chart()->axes(Qt::Horizontal))
        if (auto* value = qobject_cast<QValueAxis*>(a)) axis = value;
    QVERIFY(axis);
    // A QValueAxis uses its tick anchor and interval only in this mode, so the two checks below
    // depend on it.
    QCOMPARE(axis->tickType(), QValueAxis::TicksDynamic);
    // The expected anchor is 0 in some rows, where the relative comparison that QCOMPARE makes on
    // doubles leaves no room for rounding.
    QVERIFY2(std::fabs(axis->tickAnchor() - low) < 1e-9,
             qPrintable(QString::number(axis->tickAnchor())));
    QVERIFY2(std::fabs(axis->tickInterval() - interval) < 1e-12,
             qPrintable(QString::number(axis->tickInterval())));
    QCOMPARE(axis->labelFormat(), label);
    // Beyond the end ticks by a few percent of the span, no more.
    const double span = high - low;
    // The sign turns both ends into one test, that the axis end lies outside its tick by at most
    // 5% of the span. For ticks at -6 and 4 the span is 10, so the minimum may go down to -6.5 and
    // the maximum up to 4.5, but neither may sit on its tick.
    for (auto [end, tick, sign] :
         {std::tuple{axis->min(), low, -1.0}, std::tuple{axis->max(), high, 1.0}}) {
        QVERIFY2(sign * (end - tick) > 0 && sign * (end - tick) <= 0.05 * span,
                 qPrintable(QString("%1 for the tick %2").arg(end).arg(tick)));
    }
    // The shading of alternate flow units runs across the whole plot, not only the data's range.
    QChart* chart = window->profilePage()->views()[0]->chart();
    // With five flow units the second and fourth are shaded, which makes two bands.
    QCOMPARE(count_series(chart, "unit_band"), 2);
    for (int b = 0; b < 2; ++b)
        for (QLineSeries* edge : {series<QAreaSeries>(chart, "unit_band", b)->upperSeries(),
                                  series<QAreaSeries>(chart, "unit_band", b)->lowerSeries()}) {
            QCOMPARE(edge->points().front().x(), axis->min());
            QCOMPARE(edge->points().back().x(), axis->max());
        }
}

// The value axis is titled with the unit of what the panel averages: the property's class or
// style unit, for a ratio the quotient of the two, nothing for a fraction or like over like.
void TestFlowUnitPlots::profileAxisNamesTheUnit_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("over");
    QTest::addColumn<QString>("v_unit");  // the style unit of "v"
    QTest::addColumn<QString>("title");
    QTest::newRow("permeability") << "perm"
                                  << ""
                                  << "m"
                                  << "Layer mean (mD)";
    QTest::newRow("porosity, a fraction") << "poro"
                                          << ""
                                          << "m"
                                          << "Layer mean";
    QTest::newRow("unit set in the style") << "v"
                                           << ""
                                           << "m"
                                           << "Layer mean (m)";
    QTest::newRow("ratio over a fraction") << "perm"
                                           << "poro"
                                           << "m"
                                           << "Layer mean (mD)";
    QTest::newRow("ratio of a fraction") << "poro"
                                         << "perm"
                                         << "m"
                                         << "Layer mean (1/mD)";
    QTest::newRow("ratio of two units") << "v"
                                        << "perm"
                                        << "m"
                                        << "Layer mean (m/mD)";
    // Here "v" is given the same unit as "perm", so the quotient cancels and the title carries no
    // unit.
    QTest::newRow("ratio like over like") << "v"
                                          << "perm"
                                          << "mD"
                                          << "Layer mean";
}

void TestFlowUnitPlots::profileAxisNamesTheUnit() {
    QFETCH(QString, property);
    QFETCH(QString, over);
    QFETCH(QString, v_unit);
    QFETCH(QString, title);
    Orvane::SGrid* grid = make_units_grid("g", {3, 2});
    add_linear_property(grid, "v", "none", 0.0, 0.0, 1.0, 1.0);
    // The unit is set before the plots open, so the first profile is already drawn with it.
    grid->find_property("v")->style()->set_attribute("unit", v_unit.toStdString());
    OQFlowUnitPlotWindow* window = open_plots("g", property);
    QVERIFY(window);
    // Rows without a denominator keep the property panel alone. The others add a ratio panel,
    // whose profile is the one checked.
    if (!over.isEmpty()) {
        g_open.widget->ratioSpinBox()->setValue(1);
        OQFlowUnitRatioPanel* ratio = g_open.widget->getRatioPanel(0);
        // Both selectors are set and signalled as if chosen by a user, before the statistics are
        // updated once for the finished pair.
        for (auto [selector, name] : {std::pair{ratio->propertySelector(), property},
                                      std::pair{ratio->overPropertySelector(), over}}) {
            selector->setSelectedTexts({name});
            emit selector->textActivated(name);
        }
        g_open.widget->updateStatistics();
        QCoreApplication::processEvents();
    }
    const auto& views = window->profilePage()->views();
    QCOMPARE(views.size(), size_t(over.isEmpty() ? 1 : 2));
    // The ratio's profile follows that of the property, so the last view is the one under test in
    // both cases.
    const QList<QAbstractAxis*> axes = views.back()->chart()->axes(Qt::Horizontal);
    QCOMPARE(axes.size(), 1);
    QCOMPARE(axes[0]->titleText(), title);
}

// Checks the three pages against the fixture's values, with every layer still a flow unit of its
// own.
void TestFlowUnitPlots::seriesOfASmallGrid() {
    make_units_grid("g", {3, 2});
    OQFlowUnitPlotWindow* window = open_plots("g", "poro");
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QString("Flow Unit Plots: g"));

    OQLayerProfilePage* profile = window->profilePage();
    QCOMPARE(profile->views().size(), size_t(1));
    QChart* chart = profile->views()[0]->chart();
    const QList<QPointF> layers = points_of(chart, "layer_points");
    QCOMPARE(layers.size(), 5);
    // Layers are numbered from 1 on the depth axis: k = 2 must give the point (0.1205, 3).
    for (int k = 0; k < 5; ++k) {
        QVERIFY2(near(layers[k].x(), 0.1005 + 0.01 * k), qPrintable(QString::number(k)));
        QCOMPARE(layers[k].y(), k + 1.0);
    }
    // Every layer its own unit: the step line holds each layer's mean over its depth span.
    const QList<QPointF> steps = points_of(chart, "unit_mean");
    // Each unit adds two points, one at either end of its span, so five units give ten. Layer n
    // covers n - 0.5 to n + 0.5, which puts the last point at 5.5, at layer 5's mean of 0.1405.
    QCOMPARE(steps.size(), 10);
    QVERIFY(near(steps[9].x(), 0.1405));
    QCOMPARE(steps[9].y(), 5.5);
    QCOMPARE(count_series(chart, "unit_band"), 2);  // units 2 and 4 shaded

    OQLorenzPage* lorenz = window->lorenzPage();
    QCOMPARE(lorenz->permeabilityCombo()->currentText(), QString("perm"));
    QCOMPARE(lorenz->porosityCombo()->currentText(), QString("poro"));
    QCOMPARE(lorenz->regionCombo()->currentText(), QString("everywhere"));
    const QList<QPointF> curve = points_of(lorenz->view()->chart(), "lorenz_curve");
    // The origin and then one point per layer.
    QCOMPARE(curve.size(), 6);
    QCOMPARE(curve[0], QPointF(0, 0));
    // The layer means sum to 0.6025 for poro and 102.5 for perm. Each point is the running sum
    // over that total: after two layers 0.1005 + 0.1105 = 0.2110 and 10.5 + 15.5 = 26. The plain
    // sums suffice because the layers have equal volumes.
    QVERIFY(near(curve[1].x(), 0.1005 / 0.6025) && near(curve[1].y(), 10.5 / 102.5));
    QVERIFY(near(curve[2].x(), 0.2110 / 0.6025) && near(curve[2].y(), 26.0 / 102.5));
    QCOMPARE(curve[5], QPointF(1, 1));
    // Flow units end at every layer end but the last.
    QCOMPARE(points_of(lorenz->view()->chart(), "unit_ends").size(), 4);
    QVERIFY(lorenz->view()->chart()->title().contains(
        QString::number(lorenz->curve().coefficient, 'f', 3)));
    // Perm rises faster down the layers than poro, so the curve runs below the diagonal. Twice the
    // area between them, the usual definition, is about 0.13.
    QVERIFY(lorenz->curve().coefficient > 0 && lorenz->curve().coefficient < 0.2);

    OQFlowUnitCountPage* count = window->countPage();
    QCOMPARE(count->panelCombo()->count(), 1);
    const QList<QPointF> objective = points_of(count->view()->chart(), "objective_points");
    QCOMPARE(objective.size(), 4);  // two stratigraphic units: 2 to 5 flow units
    QCOMPARE(objective.front().x(), 2.0);
    // With one layer per unit nothing varies within a unit, so the objective ends at 0.
    QCOMPARE(objective.back(), QPointF(5, 0));
    QCOMPARE(points_of(count->view()->chart(), "current_count"), QList<QPointF>{QPointF(5, 0)});
}

void TestFlowUnitPlots::followsTheFlowUnits() {
    make_units_grid("g", {3, 2});
    OQFlowUnitPlotWindow* window = open_plots("g", "poro");
    QVERIFY(window);
    // Changes the units while the window is open. Layers 1 and 2 form unit 1, layer 3 is unit 2,
    // layers 4 and 5 form unit 3.
    set_units(g_open.widget, {1, 1, 2, 3, 3});
    QCoreApplication::processEvents();

    QChart* profile = window->profilePage()->views()[0]->chart();
    QCOMPARE(count_series(profile, "unit_band"), 1);
    auto* band = series<QAreaSeries>(profile, "unit_band");
    // Only unit 2 is shaded, and it is layer 3 alone, hence 2.5 to 3.5. The upper edge has the
    // smaller value because layers are counted downwards.
    QCOMPARE(band->upperSeries()->points().front().y(), 2.5);
    QCOMPARE(band->lowerSeries()->points().front().y(), 3.5);
    const QList<QPointF> steps = points_of(profile, "unit_mean");
    QCOMPARE(steps.size(), 6);
    // The mean of 0.1005 and 0.1105.
    QVERIFY(near(steps[0].x(), 0.1055));  // unit 1: layers 1 and 2
    QCOMPARE(steps[1].y(), 2.5);

    const QList<QPointF> ends = points_of(window->lorenzPage()->view()->chart(), "unit_ends");
    QCOMPARE(ends.size(), 2);
    // The units end after layers 2 and 3, where the running poro sums are 0.2110 and 0.3315. The
    // end of the last unit is not marked.
    QVERIFY(near(ends[0].x(), 0.2110 / 0.6025));
    QVERIFY(near(ends[1].x(), 0.3315 / 0.6025));

    const QList<QPointF> current = points_of(window->countPage()->view()->chart(), "current_count");
    QCOMPARE(current.size(), 1);
    QCOMPARE(current[0].x(), 3.0);

    // A new grid in the analysis: the plots follow it.
    make_units_grid("h", {2, 2, 2});
    g_open.widget->sgridSelectionChanged(QString("h"));
    g_open.widget->updateStatistics();
    QCoreApplication::processEvents();
    QCOMPARE(window->windowTitle(), QString("Flow Unit Plots: h"));
    QCOMPARE(points_of(window->lorenzPage()->view()->chart(), "lorenz_curve").size(), 7);
    QCOMPARE(points_of(window->countPage()->view()->chart(), "objective_points").front().x(), 3.0);
}

// A ratio panel beside the property panel: two profiles side by side, two panels to group by.
void TestFlowUnitPlots::onePlotPerPanel() {
    make_units_grid("g", {3, 2});
    OQFlowUnitPlotWindow* window = open_plots("g", "poro");
    QVERIFY(window);
    g_open.widget->ratioSpinBox()->setValue(1);
    OQFlowUnitRatioPanel* ratio = g_open.widget->getRatioPanel(0);
    // Only the denominator is chosen here; the title checked below shows that the numerator is
    // already poro.
    ratio->overPropertySelector()->setCurrentIndex(
        ratio->overPropertySelector()->find_item("perm"));
    emit ratio->overPropertySelector()->textActivated("perm");
    g_open.widget->updateStatistics();
    QCoreApplication::processEvents();
    const auto& views = window->profilePage()->views();
    QCOMPARE(views.size(), size_t(2));
    QCOMPARE(views[1]->chart()->title(), QString("poro / perm (Power)"));
    // Layer 1 (k = 0): poro 0.1 + 0.001 i over perm 10 + j, volume weighted (equal volumes).
    const double first = (0.1 / 10 + 0.101 / 10 + 0.1 / 11 + 0.101 / 11) / 4;
    QVERIFY(near(points_of(views[1]->chart(), "layer_points").front().x(), first));
    QCOMPARE(window->countPage()->panelCombo()->count(), 2);
    QCOMPARE(window->countPage()->panelCombo()->itemText(1), QString("poro / perm (Power)"));
    // Three leading columns for layer, flow unit and stratigraphic unit, then a layer mean and a
    // unit mean for each panel, 7 in all.
    QCOMPARE(window->profilePage()->table().header.size(), 3 + 2 * 2);
    // Each profile keeps the width its labels need; together they scroll sideways rather than
    // widen the window past a small screen with every profile added.
    const int both = views[0]->minimumWidth() + views[1]->minimumWidth();
    QVERIFY2(window->minimumSizeHint().width() < both,
             qPrintable(QString("%1 for %2").arg(window->minimumSizeHint().width()).arg(both)));
}

void TestFlowUnitPlots::emptyLayerBreaksTheProfile() {
    Orvane::SGrid* grid = make_units_grid("g", {3, 2});
    Orvane::GridProperty* poro = grid->find_property("poro");
    // Four cells per layer put layer 3 at cells 8 to 11. They are emptied before open_plots, which
    // computes the statistics.
    for (size_t c = 8; c < 12; ++c) poro->values()[c] = poro->no_data_value();  // layer 3
    OQFlowUnitPlotWindow* window = open_plots("g", "poro");
    QVERIFY(window);
    QChart* chart = window->profilePage()->views()[0]->chart();
    // The line is split at the gap into two series of the same name: the first holds layers 1 and
    // 2, the second starts at layer 4. A single series would draw a line across the empty layer.
    QCOMPARE(count_series(chart, "layer_mean"), 2);
    QCOMPARE(series(chart, "layer_mean", 0)->points().size(), 2);
    QCOMPARE(series(chart, "layer_mean", 1)->points().front().y(), 4.0);
    QCOMPARE(points_of(chart, "layer_points").size(), 4);
    // Layer 3 adds nothing to the Lorenz curve: its end repeats layer 2's.
    const QList<QPointF> curve = points_of(window->lorenzPage()->view()->chart(), "lorenz_curve");
    QCOMPARE(curve.size(), 6);
    QCOMPARE(curve[3], curve[2]);
    // Nor can it make a flow unit of its own: 2 to 4 units.
    QCOMPARE(points_of(window->countPage()->view()->chart(), "objective_points").size(), 3);
}

// "v" per layer 1, 1.2, 5 | 5.1, 9, four cells each. The objective by hand, 4 x the sums of
// squares: n = 2: 4 (10.16 + 7.605) = 71.06; n = 3: {1, 1.2}{5}{5.1, 9}: 4 (0.02 + 7.605) =
// 30.5; n = 4: {1, 1.2}{5}{5.1}{9}: 0.08; n = 5: 0.
void TestFlowUnitPlots::doubleClickMakesThatManyUnits() {
    Orvane::SGrid* grid = make_units_grid("g", {3, 2});
    add_steps_property(grid);
    OQFlowUnitPlotWindow* window = open_plots("g", "v");
    QVERIFY(window);
    OQFlowUnitCountPage* page = window->countPage();
    // The page must be the current tab and the window exposed before positions are taken from the
    // chart, since mapToPosition depends on the laid-out plot area.
    window->tabs()->setCurrentWidget(page);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QChart* chart = page->view()->chart();
    const QList<QPointF> objective = points_of(chart, "objective_points");
    const double expected[] = {71.06, 30.5, 0.08, 0};
    QCOMPARE(objective.size(), 4);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::fabs(objective[i].y() - expected[i]) < 1e-4,
                 qPrintable(QString::number(objective[i].y(), 'g', 10)));

    // A double-click on the point for 4 units.
    QScatterSeries* points = series<QScatterSeries>(chart, "objective_points");
    // The curve starts at 2 units, so index 2 is the point for 4. Its data values are mapped to
    // the chart, then the scene, then the view's pixels. The event goes to the viewport, which is
    // the widget that takes the mouse in a graphics view.
    const QPointF in_chart = chart->mapToPosition(objective[2], points);
    const QPoint at = page->view()->mapFromScene(chart->mapToScene(in_chart));
    QTest::mouseDClick(page->view()->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    // Four units keep 1 and 1.2 together, the closest pair within a stratigraphic unit. The layers
    // with 5 and 5.1 are closer still but lie on either side of the boundary.
    QCOMPARE(units_of(g_open.widget), (std::vector<int>{1, 1, 2, 3, 4}));
    // The double-click must also have brought the statistics up to date, leaving no update
    // pending.
    QVERIFY(!g_open.widget->statsMustBeUpdated());
    QCOMPARE(points_of(page->view()->chart(), "current_count"),
             QList<QPointF>{QPointF(4, objective[2].y())});

    // 3 units, then more units than the curve offers (capped as the grouping caps them).
    QVERIFY(page->applyNumberOfUnits(3));
    QCOMPARE(units_of(g_open.widget), (std::vector<int>{1, 1, 2, 3, 3}));
    QVERIFY(page->applyNumberOfUnits(9));
    QCOMPARE(units_of(g_open.widget), (std::vector<int>{1, 2, 3, 4, 5}));

    // The dialog then builds the grid of those units as before.
    QVERIFY(page->applyNumberOfUnits(3));
    QVERIFY2(g_open.dialog->apply(), message_dump().c_str());
    QVERIFY2(commands().size() == 1, message_dump().c_str());
    QVERIFY(commands()[0].find(" sections 0+1+3+4 ") != std::string::npos);
    Orvane::SGrid* coarse = Orvane::DarezerLib::instance()->find_sgrid("coarse");
    QVERIFY(coarse);
    QCOMPARE(coarse->cells(2), 3);
}

// Three tabs times three buttons give nine rows. The names, headers and row counts are indexed by
// tab, so their order must be that of the window's tabs.
void TestFlowUnitPlots::exportFiles_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("button");  // 0 PNG, 1 SVG, 2 numbers
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("rows");
    const QByteArray profile =
        "Layer\tFlow Unit\tStratigraphic Unit\tv (Power) Layer Mean\tv (Power) Flow Unit Mean";
    const QByteArray lorenz =
        "Layer\tFlow Unit\tFlow Capacity\tStorage Capacity\tCumulative Storage Capacity\t"
        "Cumulative Flow Capacity\tLorenz Coefficient";
    const QByteArray count = "Number of Flow Units\tObjective\tCurrent";
    const char* names[] = {"layer_profile_g", "lorenz_g", "flow_unit_count_g"};
    const QByteArray headers[] = {profile, lorenz, count};
    // The profile and Lorenz tables have a row per layer; the count table has one for each number
    // of units from 2 to 5.
    const int rows[] = {5, 5, 4};
    for (int tab = 0; tab < 3; ++tab)
        for (int button = 0; button < 3; ++button)
            QTest::newRow(qPrintable(QString("%1 %2").arg(names[tab]).arg(button)))
                << tab << button << QString(names[tab]) << headers[tab] << rows[tab];
}

void TestFlowUnitPlots::exportFiles() {
    QFETCH(int, tab);
    QFETCH(int, button);
    QFETCH(QString, proposed);
    QFETCH(QByteArray, header);
    QFETCH(int, rows);
    Orvane::SGrid* grid = make_units_grid("g", {3, 2});
    add_steps_property(grid);
    OQFlowUnitPlotWindow* window = open_plots("g", "v");
    QVERIFY(window);
    window->resize(800, 600);
    // The tab is made current before the window is shown, so the export bar that gets clicked
    // belongs to the visible page.
    window->tabs()->setCurrentIndex(tab);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    OQChartExportBar* bar = tab == 0   ? window->profilePage()->exportBar()
                            : tab == 1 ? window->lorenzPage()->exportBar()
                                       : window->countPage()->exportBar();
    QVERIFY(bar->isEnabled());
    const char* extensions[] = {"png", "svg", "txt"};
    QTemporaryDir dir;
    const QString path = dir.filePath(QString("out.") + extensions[button]);
    ScriptedAnswerer answerer;
    answerer.file_answers = {path.toStdString()};
    QPushButton* buttons[] = {bar->pngButton(), bar->svgButton(), bar->tableButton()};
    QTest::mouseClick(buttons[button], Qt::LeftButton);
    QCOMPARE(answerer.file_requests,
             std::vector<std::string>{(proposed + "." + extensions[button]).toStdString()});
    QVERIFY2(QFile::exists(path), message_dump().c_str());
    if (button == 0) {
        const QImage image(path);
        // The window's layout decides the exact size of the chart, so only a lower bound is
        // checked.
        QVERIFY(image.width() > 300 && image.height() > 200);
    } else if (button == 1) {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        QVERIFY(svg.viewBoxF().width() > 300);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // The text ends with a newline, so the split yields one empty piece after the last row: 1
        // + 5 + 1 = 7 for a table of five rows.
        QCOMPARE(lines.size(), 1 + rows + 1);  // header, rows, the end
        QCOMPARE(lines[0], header);
        // Equal tab counts mean that every row has as many columns as the header, including any
        // empty cells.
        for (int r = 1; r <= rows; ++r) QCOMPARE(lines[r].count('\t'), header.count('\t'));
        // Layer 3 is flow unit 3 in the first stratigraphic unit. As the unit is that single
        // layer, both means are 5.
        if (tab == 0) QCOMPARE(lines[3], QByteArray("3\t3\tU1\t5\t5"));
        // The last row is for 5 units, with an objective of 0 and the mark of the current number.
        if (tab == 2) QCOMPARE(lines[4], QByteArray("5\t0\t1"));
    }
}

void TestFlowUnitPlots::closesWithTheAnalysis() {
    make_units_grid("g", {3, 2});
    // A QPointer turns null when the window is destroyed, which the last check relies on; a plain
    // pointer would be left dangling.
    QPointer<OQFlowUnitPlotWindow> window = open_plots("g", "poro");
    QVERIFY(window);
    // A second press shows the same window.
    QTest::mouseClick(g_open.shell->widget()->findChild<QPushButton*>("plots_button"),
                      Qt::LeftButton);
    QCOMPARE(g_open.dialog->plotWindow(), window.data());
    g_open.dialog->cancel();
    // Qt objects released through deleteLater live on until deferred deletions are handled, so
    // these are flushed before the window is expected to be gone.
    flush_deletions();
    QVERIFY(window.isNull());
}

// Each tab of the window on the sample-like grid, saved where DURVEX_FLOWUNIT_IMAGE_DIR says
// for a person to look at.
void TestFlowUnitPlots::windowImage() {
    Orvane::SGrid* grid = make_units_grid("model", {3, 2, 4});
    add_linear_property(grid, "wave", "none", 0, 0, 0, 0);
    auto& v = grid->find_property("wave")->values();
    // c / 4 is the layer and c % 4 adds 0 to 3 within it. Layer 0 holds 5, 6, 7 and 8, a mean of
    // 6.5, and the sine moves the mean up and down over the nine layers.
    for (size_t c = 0; c < v.size(); ++c) v[c] = float(5 + 3 * std::sin(double(c / 4)) + c % 4);
    OQFlowUnitPlotWindow* window = open_plots("model", "wave");
    QVERIFY(window);
    // The units respect the stratigraphic boundaries after layers 3 and 5: units 1 and 2, then 3,
    // then 4 and 5.
    set_units(g_open.widget, {1, 1, 2, 3, 3, 4, 4, 4, 5});
    QCoreApplication::processEvents();
    window->resize(900, 640);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Without the variable the directory is empty and nothing is saved; the test then only checks
    // that each tab can be grabbed.
    const QString dir = qEnvironmentVariable("DURVEX_FLOWUNIT_IMAGE_DIR");
    for (int tab = 0; tab < 3; ++tab) {
        window->tabs()->setCurrentIndex(tab);
        // Lets the newly selected page finish its pending layout and drawing work before it is
        // grabbed.
        QCoreApplication::processEvents();
        const QPixmap image = window->grab();
        QVERIFY(!image.isNull());
        if (!dir.isEmpty())
            QVERIFY(image.save(QDir(dir).filePath(QString("flow_unit_plots_%1.png").arg(tab))));
    }
}
