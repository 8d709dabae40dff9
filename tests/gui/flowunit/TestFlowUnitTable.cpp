/*
 * Drives a flow unit widget over small grids through its spin boxes, combo boxes and update call,
 * then checks the column blocks, cell texts, ranges and colours of its table. The table has a unit
 * column, four columns per property panel, four per ratio panel and a closing stratigraphic
 * column, so block b, counted from 0, starts at column 1 + 4b. Expected statistics come from a
 * FlowUnitStatsManager run directly with the settings the panel should have passed on. Tests that
 * need a widget keep it in g_widget, which cleanup deletes before resetting the host.
 */
#include "TestFlowUnitTable.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "ColormapLib.h"
#include "FlowUnitFixture.h"
#include "FlowUnitStatsManager.h"
#include "HostFixture.h"
#include "OQFlowUnitCellDelegate.h"
#include "OQFlowUnitPropertyPanel.h"
#include "OQFlowUnitRatioPanel.h"
#include "OQFlowUnitWidget.h"
#include "OQGObjContextSelector.h"
#include "OQTable.h"
#include "SGrid.h"
#include "ScriptedProgress.h"
#include "UpscalerTypes.h"
#include "flow_unit_cell_text.h"

using namespace Durvex;
using namespace Durvex::Test;

Q_DECLARE_METATYPE(QColor)

namespace {
// Held here rather than in the test, because a failing QCOMPARE or QVERIFY returns at once and
// cleanup must still be able to delete the widget.
OQFlowUnitWidget* g_widget = nullptr;

// Qt emits textActivated on a user's choice but not from setCurrentIndex, so the signal is sent by
// hand for slots that listen to it. The text must be in the list: findText gives -1 otherwise, and
// that clears the selection.
void choose(QComboBox* combo, const QString& text) {
    combo->setCurrentIndex(combo->findText(text));
    emit combo->textActivated(text);
}

// The column must have a header item, since the pointer is used without a check.
QString header(const OQTable* table, int column) {
    return table->horizontalHeaderItem(column)->text();
}

// Sums the widths of the four columns of the block that starts at column first, the width its
// panel is expected to have.
int block_width(const OQTable* table, int first) {
    int w = 0;
    for (int k = 0; k < 4; ++k) w += table->columnWidth(first + k);
    return w;
}

QColor flag_color(int index) {
    Orvane::ColorRGB rgb;
    Orvane::ColormapLib::instance()->find("flag")->color(index, rgb);
    return QColor(int(rgb.r * 255), int(rgb.g * 255), int(rgb.b * 255));
}
}  // namespace

void TestFlowUnitTable::init() {
    reset_host();
}

// The widget goes first, while the grids it was built over still exist. Setting the pointer to
// null matters for tests that make no widget: their cleanup then deletes null, which does nothing.
void TestFlowUnitTable::cleanup() {
    delete g_widget;
    g_widget = nullptr;
    reset_host();
}

void TestFlowUnitTable::columnBlocks_data() {
    QTest::addColumn<int>("properties");
    QTest::addColumn<int>("ratios");
    // The total is 2 + 4 * (properties + ratios): three properties and two ratios give 2 + 20 =
    // 22.
    QTest::addColumn<int>("columns");
    // Follows from 1 + 4 * properties, so three property blocks fill columns 1 to 12 and put the
    // first ratio at 13.
    QTest::addColumn<int>("ratioBlock");  // first column of the first ratio block, or -1
    QTest::newRow("none") << 0 << 0 << 2 << -1;
    QTest::newRow("one property") << 1 << 0 << 6 << -1;
    QTest::newRow("one ratio") << 0 << 1 << 6 << 1;
    QTest::newRow("two properties, one ratio") << 2 << 1 << 14 << 9;
    QTest::newRow("three properties, two ratios") << 3 << 2 << 22 << 13;
}

void TestFlowUnitTable::columnBlocks() {
    QFETCH(int, properties);
    QFETCH(int, ratios);
    QFETCH(int, columns);
    QFETCH(int, ratioBlock);
    make_units_grid("g", {2, 2});
    g_widget = make_widget("g");
    // Ratios first, so that property blocks must be inserted before existing ratio blocks.
    g_widget->ratioSpinBox()->setValue(ratios);
    g_widget->propertySpinBox()->setValue(properties);
    OQTable* table = g_widget->table();
    QCOMPARE(table->columnCount(), columns);
    QCOMPARE(header(table, 0), QString("Flow Unit"));
    QCOMPARE(header(table, columns - 1), QString("Stratigraphic Unit"));
    const QStringList block = {"Layer Mean", "Flow Unit Mean", "% Difference", "Heterogeneity"};
    // Walks the columns between the two fixed ones. The headers repeat with period four, and each
    // column must lead back to the panel above it.
    for (int c = 1; c < columns - 1; ++c) {
        QCOMPARE(header(table, c), block[(c - 1) % 4]);
        OQFlowUnitPanel* panel = g_widget->getPanelFromColNumber(c);
        QVERIFY(panel);
        QCOMPARE(panel->isRatio(), ratioBlock > 0 && c >= ratioBlock);
        // Panel numbers start at 1 and are counted separately for properties and ratios. With the
        // first ratio block at 13, column 12 gives (12 - 1) / 4 + 1 = 3, the third property, and
        // column 17 gives (17 - 13) / 4 + 1 = 2, the second ratio.
        QCOMPARE(panel->getNum(),
                 ratioBlock > 0 && c >= ratioBlock ? (c - ratioBlock) / 4 + 1 : (c - 1) / 4 + 1);
    }
    // The unit and stratigraphic columns belong to no panel, so the lookup has to return null for
    // them.
    QVERIFY(!g_widget->getPanelFromColNumber(0));
    QVERIFY(!g_widget->getPanelFromColNumber(columns - 1));
    // The stratigraphic-unit names stay in the last column.
    QCOMPARE(table->cellText(3, columns - 1), QString("U2"));

    // Back to none: the stratigraphic column is the second again.
    g_widget->propertySpinBox()->setValue(0);
    g_widget->ratioSpinBox()->setValue(0);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->cellText(3, 1), QString("U2"));
}

void TestFlowUnitTable::panelsFollowTheColumns() {
    make_units_grid("g", {2, 2});
    g_widget = make_widget("g");
    g_widget->propertySpinBox()->setValue(2);
    g_widget->ratioSpinBox()->setValue(1);
    OQTable* table = g_widget->table();
    // getPanelFromIndexNumber counts from 1 over properties and then ratios, while
    // getPropertyPanel and getRatioPanel count from 0. The blocks start at columns 1, 5 and 9.
    for (int b = 0; b < 3; ++b)
        QCOMPARE(g_widget->getPanelFromIndexNumber(b + 1)->width(), block_width(table, 1 + 4 * b));
    // Column 6 lies in the second block, columns 5 to 8, so widening it by 40 pixels must widen
    // the second property panel as well.
    table->horizontalHeader()->resizeSection(6, table->columnWidth(6) + 40);
    QCOMPARE(g_widget->getPropertyPanel(1)->width(), block_width(table, 5));

    // Removing one property panel removes columns 5 to 8: the ratio block moves to 5.
    g_widget->getRatioPanel(0)->setObjectName("the ratio panel");
    g_widget->propertySpinBox()->setValue(1);
    QCOMPARE(table->columnCount(), 10);
    // The object name set above shows that the same panel object has moved, not that a new one was
    // built in its place.
    QCOMPARE(g_widget->getPanelFromColNumber(5)->objectName(), QString("the ratio panel"));
    QCOMPARE(g_widget->numPropertyPanels(), 1);
}

void TestFlowUnitTable::statisticsAgainstTheLibrary() {
    Orvane::SGrid* grid = make_units_grid("g", {3, 2});
    g_widget = make_widget("g");
    g_widget->propertySpinBox()->setValue(2);
    OQFlowUnitPropertyPanel* second = g_widget->getPropertyPanel(1);
    // The first panel keeps its defaults and the second differs in both property and method, so a
    // mix-up between the two blocks would show in the numbers.
    choose(second->propertySelector(), "perm");
    choose(second->averagingComboBox(), QString::fromStdString(MedianUpscalerType::type()));
    // One unit number per layer, 3 + 2 = 5 of them. The checks that follow expect the statistics
    // to be current after this, with no update left for the button to do.
    set_units(g_widget, {1, 1, 2, 3, 3});
    QVERIFY(!g_widget->updateButton()->isEnabled());
    QVERIFY(!g_widget->statsMustBeUpdated());

    // The settings each panel is expected to use, with the first column of its block; the
    // reference run takes the same ones.
    struct Case {
        const char* property;
        std::string method;
        bool weighted;
        int column;
    };
    for (const Case& c : {Case{"poro", PowerUpscalerType::type(), true, 1},
                          Case{"perm", MedianUpscalerType::type(), false, 5}}) {
        FlowUnitStatsManager reference;
        // The last argument is the index of the property to divide by; -1 means a plain property,
        // as opposed to the ratio test, which passes an index there.
        reference.execute(grid, {1, 1, 2, 3, 3}, grid->property_index(c.property), "everywhere",
                          c.method, c.weighted, 1.0f, -1);
        const auto layers = reference.getUnitAvrgList();
        const auto units = reference.getFlowAvrgList();
        const auto deltas = reference.getDeltas();
        const auto het = reference.getStatsLayers();
        // Maps a row to its unit number. Unit numbers start at 1 and the list of unit means at 0,
        // so row 3, in unit 3, reads units[2].
        const std::vector<int> unit = {1, 1, 2, 3, 3};
        for (int r = 0; r < 5; ++r) {
            const OQTable* t = g_widget->table();
            // Layer results are indexed by row. Cells hold text with five significant digits, so
            // the reference is formatted alike before comparing.
            QCOMPARE(t->cellText(r, c.column), QString::number(layers[r].mean, 'g', 5));
            QCOMPARE(t->cellText(r, c.column + 1),
                     QString::number(units[unit[r] - 1].mean, 'g', 5));
            QCOMPARE(t->cellText(r, c.column + 2), flow_unit_delta_text(deltas[r]));
            QCOMPARE(t->cellText(r, c.column + 3), flow_unit_heterogeneity_text(het[r]));
        }
        OQFlowUnitPanel* panel = g_widget->getPanelFromColNumber(c.column);
        for (int k = 0; k < 4; ++k) {
            float min = 0, max = 0, rmin = 0, rmax = 0;
            // The index k is the position within the block, 0 to 3, not the table column. The
            // limits are compared unformatted, so they must come from the statistics and not from
            // the shortened cell texts.
            panel->getMinMax(min, max, k);
            reference.getMinMax(rmin, rmax, k);
            QCOMPARE(min, rmin);
            QCOMPARE(max, rmax);
        }
        QVERIFY(!panel->mustBeUpdated());
    }
    // The units of two layers differ from their layers' means: a real % difference shows.
    QVERIFY(g_widget->table()->cellText(0, 3) != "0.00");
}

// The power typed reaches the statistics as typed: 0.3, not the float 0.30000001.
void TestFlowUnitTable::powerAsTyped() {
    Orvane::SGrid* grid = make_units_grid("g", {2, 2});
    g_widget = make_widget("g");
    g_widget->propertySpinBox()->setValue(1);
    OQFlowUnitPropertyPanel* panel = g_widget->getPropertyPanel(0);
    choose(panel->propertySelector(), "poro");
    choose(panel->averagingComboBox(), QString::fromStdString(PowerUpscalerType::type()));
    panel->powerLineEdit()->setText("0.3");
    g_widget->updateStatistics();
    const int poro = grid->property_index("poro");
    const Orvane::List<int> units{1, 2, 3, 4};
    // Two references that differ just in the power: a double 0.3 and a float 0.3 widened to
    // double.
    FlowUnitStatsManager exact, rounded;
    exact.execute(grid, units, poro, "everywhere", PowerUpscalerType::type(), true, 0.3, -1);
    rounded.execute(grid, units, poro, "everywhere", PowerUpscalerType::type(), true, 0.3f, -1);
    // Read from the panel's manager, because five digits in a cell would hide so small a
    // difference.
    const double shown = panel->get_manager()->getUnitAvrgList()[2].mean;
    // Exact equality is intended, as both sides should run the same arithmetic on the same power.
    QVERIFY(shown == exact.getUnitAvrgList()[2].mean);
    // Proves the data can tell the two powers apart; without it the check above could pass even if
    // the power went through a float.
    QVERIFY(shown != rounded.getUnitAvrgList()[2].mean);
}

// A stop after the first of two panels leaves the second, and the table, still to be updated.
void TestFlowUnitTable::cancelledUpdateKeepsTheRestToDo() {
    make_units_grid("g", {2, 2});
    g_widget = make_widget("g");
    g_widget->propertySpinBox()->setValue(2);
    choose(g_widget->getPropertyPanel(1)->propertySelector(), "perm");
    g_widget->panelsUpdate();
    {
        // The inner scope destroys the scripted progress before the second updateStatistics, which
        // is expected to run to the end.
        ScriptedProgress progress(1);
        g_widget->updateStatistics();
        QCOMPARE(progress.reports().size(), size_t(1));
        // One report with two steps: the update counts its panels as steps of a single progress
        // and does not open one per panel.
        QCOMPARE(progress.reports()[0].steps, 2);
    }
    QVERIFY(!g_widget->getPropertyPanel(0)->mustBeUpdated());
    QVERIFY(g_widget->getPropertyPanel(1)->mustBeUpdated());
    QVERIFY(g_widget->statsMustBeUpdated());
    QCOMPARE(messages_at(Orvane::MessageLevel::Warning).size(), size_t(1));

    // Picks up what the stopped run left. Column 5 is the first of the second block, so a text
    // there shows that the second panel was computed.
    g_widget->updateStatistics();
    QVERIFY(!g_widget->getPropertyPanel(1)->mustBeUpdated());
    QVERIFY(!g_widget->statsMustBeUpdated());
    QVERIFY(!g_widget->table()->cellText(0, 5).isEmpty());
}

void TestFlowUnitTable::ratioStatistics() {
    Orvane::SGrid* grid = make_units_grid("g", {2, 2});
    g_widget = make_widget("g");
    g_widget->ratioSpinBox()->setValue(1);
    auto* ratio = g_widget->getRatioPanel(0);
    // A new ratio panel starts with the same property in both selectors, so the first update is
    // refused with a message and leaves its cells empty.
    g_widget->updateStatistics();
    QCOMPARE(QString::fromStdString(messages_at(Orvane::MessageLevel::Fatal).back()),
             QString("In ratio panel 1, the two properties are identical\n"));
    QVERIFY(g_widget->table()->cellText(0, 1).isEmpty());

    // Changing just the second selector gives poro over perm, which the reference reproduces by
    // passing perm as its last argument.
    choose(ratio->overPropertySelector(), "perm");
    g_widget->updateStatistics();
    FlowUnitStatsManager reference;
    // The units 1 to 4 are the widget's starting state, in which each of the four layers is a unit
    // of its own.
    reference.execute(grid, {1, 2, 3, 4}, grid->property_index("poro"), "everywhere",
                      PowerUpscalerType::type(), true, 1.0f, grid->property_index("perm"));
    QCOMPARE(g_widget->table()->cellText(2, 1),
             QString::number(reference.getUnitAvrgList()[2].mean, 'g', 5));
    // Ratio panels stay out of date: they are computed at every update.
    QVERIFY(ratio->mustBeUpdated());
}

void TestFlowUnitTable::cellTexts_data() {
    QTest::addColumn<int>("kind");  // 0 mean, 1 difference, 2 heterogeneity
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Means keep five significant digits and switch to an exponent when large, as the next row
    // shows.
    QTest::newRow("mean") << 0 << 0.123456789 << "0.12346";
    QTest::newRow("large mean") << 0 << 1234567.0 << "1.2346e+06";
    // The value reaches the formatter as a float, about 12.3450003, so two decimals round it up to
    // 12.35.
    QTest::newRow("difference") << 1 << 12.345 << "12.35";
    // Plain rounding to two decimals would give 0.01. Differences this close to zero are shown as
    // zero instead, and the negative row also rules out a text of "-0.00".
    QTest::newRow("small difference") << 1 << 0.009 << "0.00";
    QTest::newRow("small negative difference") << 1 << -0.009 << "0.00";
    QTest::newRow("difference just above") << 1 << -0.02 << "-0.02";
    QTest::newRow("heterogeneity") << 2 << 0.45678 << "0.457";
    // Three decimals of 0.0005 as a float would round to 0.001, yet a plain 0 is expected, so
    // small values are set to zero before formatting.
    QTest::newRow("small heterogeneity") << 2 << 0.0005 << "0";
    // NaN stands for a missing result and must leave the cell blank rather than print "nan".
    QTest::newRow("no value") << 2 << std::nan("") << "";
}

void TestFlowUnitTable::cellTexts() {
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(QString, text);
    Orvane::GSData data;
    data.mean = value;
    data.count = 1;
    const QString shown = kind == 0   ? flow_unit_mean_text(data)
                          : kind == 1 ? flow_unit_delta_text(float(value))
                                      : flow_unit_heterogeneity_text(float(value));
    QCOMPARE(shown, text);
}

// Odd unit numbers are white and even ones cyan. Column 0 follows the flow units, here 1, 2, 3,
// one per layer; column 1 follows the stratigraphic units, here 1, 2, 2, so the two columns differ
// in the last row.
void TestFlowUnitTable::parityColours() {
    make_units_grid("g", {1, 2});
    g_widget = make_widget("g");
    const QColor white(255, 255, 255), cyan(0, 255, 255);
    QCOMPARE(g_widget->getCellColor(0, 0), white);
    QCOMPARE(g_widget->getCellColor(1, 0), cyan);
    QCOMPARE(g_widget->getCellColor(2, 0), white);
    QCOMPARE(g_widget->getCellColor(0, 1), white);
    QCOMPARE(g_widget->getCellColor(1, 1), cyan);
    QCOMPARE(g_widget->getCellColor(2, 1), cyan);
}

void TestFlowUnitTable::textColour_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    // This row and the next pin the switch from black to white text between grey levels 127 and
    // 128.
    QTest::newRow("grey 128") << QColor(128, 128, 128) << QColor(Qt::black);
    QTest::newRow("grey 127") << QColor(127, 127, 127) << QColor(Qt::white);
    QTest::newRow("cyan") << QColor(0, 255, 255) << QColor(Qt::black);
    QTest::newRow("dark blue") << QColor(0, 0, 204) << QColor(Qt::white);
    // The plain average of the three components is 72, which would call for white text; black is
    // right just when green weighs more than red and blue.
    QTest::newRow("green carries most") << QColor(0, 217, 0) << QColor(Qt::black);
}

void TestFlowUnitTable::textColour() {
    QFETCH(QColor, background);
    QTEST(OQFlowUnitCellDelegate::textColor(background), "text");
}

void TestFlowUnitTable::symmetricRange_data() {
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    // A range that crosses zero is widened to the larger absolute value on both sides, which keeps
    // zero in the middle.
    QTest::newRow("-10 to 3") << -10.f << 3.f << -10.f << 10.f;
    QTest::newRow("-3 to 10") << -3.f << 10.f << -10.f << 10.f;
    // A range on one side of zero is not mirrored but extended to zero, here from 2..10 to 0..10.
    QTest::newRow("2 to 10") << 2.f << 10.f << 0.f << 10.f;
    QTest::newRow("-10 to -2") << -10.f << -2.f << -10.f << 0.f;
}

void TestFlowUnitTable::symmetricRange() {
    QFETCH(float, low);
    QFETCH(float, high);
    make_units_grid("g", {3});
    g_widget = make_widget("g");
    g_widget->propertySpinBox()->setValue(1);
    OQTable* table = g_widget->table();
    // Writes straight into the % Difference column, so the range is taken from known texts and no
    // statistics are needed. The highest value comes first, so the order of the rows must not
    // matter.
    table->setCellText(0, 3, QString::number(high));
    table->setCellText(1, 3, QString::number((low + high) / 2));
    table->setCellText(2, 3, QString::number(low));
    // Starts from 1, which no row expects, so a limit left unset fails the test.
    float min = 1, max = 1;
    g_widget->getMinMax(min, max, 3, true);
    QTEST(min, "min");
    QTEST(max, "max");
}

void TestFlowUnitTable::differenceAndPropertyColours() {
    Orvane::SGrid* grid = make_units_grid("g", {2, 2});
    Orvane::Style* style = grid->find_property("poro")->style();
    // Fixes the clips at 0..1 so that the property colours checked further down can be worked out
    // by hand.
    style->set_attribute("low_clip", "0");
    style->set_attribute("high_clip", "1");
    g_widget = make_widget("g");
    g_widget->propertySpinBox()->setValue(1);
    auto* panel = g_widget->getPropertyPanel(0);
    const int last = Orvane::ColormapLib::instance()->find("flag")->number_of_colors() - 1;

    // Without the range the value is a fraction of the map.
    QCOMPARE(g_widget->getDeltaColor(0, 3, false), flag_color(0));
    QCOMPARE(g_widget->getDeltaColor(1, 3, false), flag_color(last));
    QCOMPARE(g_widget->getDeltaColor(5, 3, false), flag_color(last));
    // With the panel's range -10..10, 0 is the middle colour.
    panel->setMinMax(-10, 10, 2);
    QCOMPARE(g_widget->getDeltaColor(0, 3, true), flag_color(last / 2));
    QCOMPARE(g_widget->getDeltaColor(-10, 3, true), flag_color(0));
    QCOMPARE(g_widget->getDeltaColor(25, 3, true), flag_color(last));
    // A constant column is neither low nor high: the middle colour.
    panel->setMinMax(4, 4, 2);
    QCOMPARE(g_widget->getDeltaColor(7, 3, true), flag_color(last / 2));

    // Property colours over the clips 0..1 of the rainbow map; outside it white.
    const Orvane::Colormap* map = panel->getColormap();
    QVERIFY(map);
    const int n = map->number_of_colors();
    Orvane::ColorRGB rgb;
    map->color(n / 2, rgb);
    // The value is multiplied by n and cut to an index. The small addition keeps it clear of the
    // border between two colours: with n = 100, 0.501 gives 50.1 and so colour 50, whichever way
    // the float rounds.
    QCOMPARE(panel->getPropertyColorValue(0.5f + 0.1f / n),
             QColor(int(rgb.r * 255), int(rgb.g * 255), int(rgb.b * 255)));
    // The upper end does not belong to the range: 1.0 would give index n, one past the last
    // colour.
    QCOMPARE(panel->getPropertyColorValue(1.0f), QColor(255, 255, 255));
    QCOMPARE(panel->getPropertyColorValue(-0.5f), QColor(255, 255, 255));

    // A computed block: the Layer Mean cell takes the property colour of its text.
    g_widget->updateStatistics();
    // Parsed back from the cell, because the colour is taken from the rounded text and the full
    // statistic could fall into a neighbouring colour.
    const float mean = g_widget->table()->cellText(1, 1).toFloat();
    QCOMPARE(g_widget->getCellColor(1, 1), panel->getPropertyColorValue(mean));
    const float diff = g_widget->table()->cellText(1, 3).toFloat();
    QCOMPARE(g_widget->getCellColor(1, 3), g_widget->getDeltaColor(diff, 3, true));
}

void TestFlowUnitTable::clipAttributes_data() {
    // "perm" holds 10, 11, 15, 16, 20, 21, 25, 26, each four times: its 20th percentile is 11,
    // its median 18 and its 80th percentile 25.
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::newRow("no clips: the values' range") << QStringList{} << 10.0f << 26.0f;
    QTest::newRow("value clips") << QStringList{"low_clip", "12", "high_clip", "24"} << 12.0f
                                 << 24.0f;
    QTest::newRow("percentile clips")
        << QStringList{"low_pclip", "20", "high_pclip", "80"} << 11.0f << 25.0f;
    // One percentage p stands for p and 100 - p, here 20 and 80, so the limits equal those of the
    // row before.
    QTest::newRow("pclip cuts both ends") << QStringList{"pclip", "20"} << 11.0f << 25.0f;
    // The side without an attribute falls back to the values' own limit, here the maximum 26.
    QTest::newRow("low percentile only") << QStringList{"low_pclip", "50"} << 18.0f << 26.0f;
    // The precedence holds for each end by itself: the low end still comes from the 20th
    // percentile while the high end takes 30, which lies beyond the data.
    QTest::newRow("a value clip wins over a percentile")
        << QStringList{"pclip", "20", "high_clip", "30"} << 11.0f << 30.0f;
}

// The table colours a property over the clips its style gives, percentile clips included;
// a value a little below the low clip still takes the first colour.
void TestFlowUnitTable::clipAttributes() {
    QFETCH(QStringList, attributes);
    QFETCH(float, low);
    QFETCH(float, high);
    Orvane::SGrid* grid = make_units_grid("g", {2, 2});
    Orvane::Style* style = grid->find_property("perm")->style();
    // The list is flat, name then value, hence the step of two; the condition i + 1 < size stops
    // before a name without a value.
    for (int i = 0; i + 1 < attributes.size(); i += 2)
        style->set_attribute(attributes[i].toStdString(), attributes[i + 1].toStdString());
    g_widget = make_widget("g");
    g_widget->propertySpinBox()->setValue(1);
    OQFlowUnitPropertyPanel* panel = g_widget->getPropertyPanel(0);
    choose(panel->propertySelector(), "perm");
    QCOMPARE(panel->getLowclipValue(), low);
    QCOMPARE(panel->getHighclipValue(), high);

    const Orvane::Colormap* map = panel->getColormap();
    QVERIFY(map);
    const int n = map->number_of_colors();
    const auto colour = [map](int index) {
        Orvane::ColorRGB rgb;
        map->color(index, rgb);
        return QColor(int(rgb.r * 255), int(rgb.g * 255), int(rgb.b * 255));
    };
    // The width of one colour in property units. Probing at half steps keeps each value well
    // inside a colour, away from rounding at the borders.
    const float step = (high - low) / float(n);
    QCOMPARE(panel->getPropertyColorValue(low + 0.5f * step), colour(0));
    // Half a step below the range gives index -0.5, which becomes 0 when cut toward zero; one and
    // a half steps below gives -1, which is outside and white.
    QCOMPARE(panel->getPropertyColorValue(low - 0.5f * step), colour(0));
    QCOMPARE(panel->getPropertyColorValue(low - 1.5f * step), QColor(255, 255, 255));
    QCOMPARE(panel->getPropertyColorValue(high - 0.5f * step), colour(n - 1));
    // The upper end has no such tolerance: half a step above gives n + 0.5, cut to n, which is
    // already outside.
    QCOMPARE(panel->getPropertyColorValue(high + 0.5f * step), QColor(255, 255, 255));
}
