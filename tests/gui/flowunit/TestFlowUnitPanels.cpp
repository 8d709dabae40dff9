/*
 * Checks the property panels of the flow unit widget: the averaging method and its power, the
 * automatic grouping, and the colormap taken from the property's style. Most tests get a widget
 * with a single panel from one_panel, change the panel's controls as a user would, then trigger
 * the statistics or the grouping. Results are read from the flow unit numbers, the table items and
 * the recorded Fatal messages. Answers to the grouping question have to be queued before the
 * grouping button is clicked.
 */
#include "TestFlowUnitPanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "ColormapLib.h"
#include "FlowUnitFixture.h"
#include "FlowUnitStatsManager.h"
#include "HostFixture.h"
#include "OQFlowUnitPropertyPanel.h"
#include "OQFlowUnitWidget.h"
#include "OQGObjContextSelector.h"
#include "OQTable.h"
#include "SGrid.h"
#include "ScriptedAnswerer.h"
#include "UpscalerFactories.h"
#include "UpscalerTypes.h"

using namespace Durvex;
using namespace Durvex::Test;

namespace {
// Set by one_panel and deleted in cleanup, so an early return from a failed check does not leave
// the widget behind.
OQFlowUnitWidget* g_widget = nullptr;

// Also sets g_widget. Call it once per test: a second call would overwrite the pointer, and
// cleanup would delete just the later widget.
OQFlowUnitPropertyPanel* one_panel(const QString& grid) {
    g_widget = make_widget(grid);
    g_widget->propertySpinBox()->setValue(1);
    return g_widget->getPropertyPanel(0);
}

// setCurrentIndex alone does not emit textActivated, which Qt keeps for choices by the user, so
// the signal is emitted here for the panel to react.
void choose(QComboBox* combo, const QString& text) {
    combo->setCurrentIndex(combo->findText(text));
    emit combo->textActivated(text);
}
}  // namespace

void TestFlowUnitPanels::init() {
    reset_host();
}

void TestFlowUnitPanels::cleanup() {
    delete g_widget;
    g_widget = nullptr;
    reset_host();
}

void TestFlowUnitPanels::methodsFromTheLibrary() {
    make_units_grid("g", {2, 2});
    OQFlowUnitPropertyPanel* panel = one_panel("g");
    QStringList listed;
    for (int i = 0; i < panel->averagingComboBox()->count(); ++i)
        listed << panel->averagingComboBox()->itemText(i);
    QStringList expected;
    // The expected list comes from the library in its own order, so a newly registered method
    // needs no change here, while a different order in the combo box fails.
    for (const std::string& m : UpscalerFactories::methods("upgridder"))
        expected << QString::fromStdString(m);
    QCOMPARE(listed, expected);
    QCOMPARE(panel->averagingMethod(), expected.front());
    QCOMPARE(panel->getPropertyName(), QString("poro"));
    QCOMPARE(panel->getRegionName(), QString("everywhere"));

    // Power: power field shown, weighting applies.
    QVERIFY(!panel->powerLineEdit()->isHidden());
    QVERIFY(panel->isVolWeightedChecked());
    // Median: no power, no weighting even with the box on.
    choose(panel->averagingComboBox(), QString::fromStdString(MedianUpscalerType::type()));
    // isHidden reads the widget's own flag, so the result does not depend on the parent window
    // being shown.
    QVERIFY(panel->powerLineEdit()->isHidden());
    QVERIFY(panel->volumeCheckBox()->isHidden());
    // The hidden box keeps its tick, whereas isVolWeightedChecked also takes the method into
    // account and returns false. Reading the box directly would report a weighting that Median
    // does not use.
    QVERIFY(panel->volumeCheckBox()->isChecked());
    QVERIFY(!panel->isVolWeightedChecked());
    QVERIFY(panel->mustBeUpdated());
    QVERIFY(g_widget->updateButton()->isEnabled());
}

void TestFlowUnitPanels::powerCheck_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("fatal");
    const QString power = QString::fromStdString(PowerUpscalerType::type());
    const QString range = "The power value must be in [-1;1] range.\n";
    QTest::newRow("-1") << power << "-1"
                        << "";
    QTest::newRow("1") << power << "1"
                       << "";
    QTest::newRow("0.5") << power << "0.5"
                         << "";
    // The rows above show that both bounds are accepted; -1.01 and 1.5 fall outside them.
    QTest::newRow("-1.01") << power << "-1.01" << range;
    QTest::newRow("1.5") << power << "1.5" << range;
    QTest::newRow("abc") << power << "abc"
                         << "Cannot evaluate the power value.\n";
    // Max uses no power, so even text that is not a number must pass.
    QTest::newRow("other method") << QString::fromStdString(MaxUpscalerType::type()) << "abc"
                                  << "";
}

void TestFlowUnitPanels::powerCheck() {
    QFETCH(QString, method);
    QFETCH(QString, power);
    QFETCH(QString, fatal);
    make_units_grid("g", {2, 2});
    OQFlowUnitPropertyPanel* panel = one_panel("g");
    choose(panel->averagingComboBox(), method);
    panel->powerLineEdit()->setText(power);
    QCOMPARE(panel->isPowervalueValid(), fatal.isEmpty());
    const auto fatals = messages_at(Orvane::MessageLevel::Fatal);
    QCOMPARE(fatals.empty(), fatal.isEmpty());
    if (!fatal.isEmpty()) QCOMPARE(QString::fromStdString(fatals.back()), fatal);

    // An unusable power skips the panel's statistics and nothing else.
    g_widget->updateStatistics();
    // The first statistics column has no table item until statistics are computed, so a null item
    // shows that the panel was skipped.
    QCOMPARE(g_widget->table()->item(0, 1) != nullptr, fatal.isEmpty());
}

void TestFlowUnitPanels::powerReportedOnce_data() {
    QTest::addColumn<QString>("earlier");  // a power the statistics were computed with first
    QTest::addColumn<int>("grouping");     // -1: the Update button, else the answer to the question
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("fatal");
    const QString range = "The power value must be in [-1;1] range.\n";
    const QString unusable = "Cannot evaluate the power value.\n";
    QTest::newRow("Update, out of range") << "" << -1 << "2" << range;
    QTest::newRow("Update, not a number") << "" << -1 << "abc" << unusable;
    QTest::newRow("grouping after a reset") << "" << 0 << "2" << range;
    QTest::newRow("grouping from the current units") << "" << 1 << "abc" << unusable;
    // The statistics of the former power are no ground for a grouping.
    QTest::newRow("grouping after a change of power") << "0.5" << 1 << "2" << range;
}

// An unusable power must give one message whichever way the statistics are requested, by the
// Update button or by a grouping that needs them first.
void TestFlowUnitPanels::powerReportedOnce() {
    QFETCH(QString, earlier);
    QFETCH(int, grouping);
    QFETCH(QString, power);
    QFETCH(QString, fatal);
    make_units_grid("g", {3, 3});
    OQFlowUnitPropertyPanel* panel = one_panel("g");
    choose(panel->averagingComboBox(), QString::fromStdString(PowerUpscalerType::type()));
    // With an earlier power the table is filled before the bad value is typed, so old statistics
    // exist that the grouping could wrongly start from.
    if (!earlier.isEmpty()) {
        panel->powerLineEdit()->setText(earlier);
        g_widget->updateStatistics();
    }
    panel->powerLineEdit()->setText(power);
    ScriptedAnswerer answerer;
    if (grouping < 0) {
        QVERIFY(g_widget->updateButton()->isEnabled());
        g_widget->updateButton()->click();
    } else {
        // Answer 0 resets the flow units before grouping, 1 starts from the current ones. Both
        // lead to the same numbers here, as the layers are still one unit each.
        answerer.button_answers = {grouping};
        panel->criterionComboBox()->setCurrentIndex(0);
        panel->criterionLineEdit()->setText("2");
        panel->guessButton()->click();
        // No statistics, no grouping: the layers keep their flow units.
        QCOMPARE(units_of(g_widget), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    }
    // The whole list is compared, so a second report of the same power, or any other Fatal
    // message, fails the test.
    QVERIFY2(
        messages_at(Orvane::MessageLevel::Fatal) == std::vector<std::string>{fatal.toStdString()},
        message_dump().c_str());
    // Items from the earlier power stay in the table; without an earlier power nothing has filled
    // it.
    QCOMPARE(g_widget->table()->item(0, 1) != nullptr, !earlier.isEmpty());
}

void TestFlowUnitPanels::criterionValueFromTheGrid() {
    make_units_grid("g", {40});
    OQFlowUnitPropertyPanel* panel = one_panel("g");
    // The proposed value follows the grid: 20 for these 40 layers, and 5 once the grid is taken
    // away.
    QCOMPARE(panel->criterionLineEdit()->text(), QString("20"));
    panel->changeSGrid(nullptr);
    QCOMPARE(panel->criterionLineEdit()->text(), QString("5"));
    QCOMPARE(panel->propertySelector()->count(), 0);
}

void TestFlowUnitPanels::groupingRefusals_data() {
    QTest::addColumn<int>("criterion");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fatal");
    // Two stratigraphic units of 3 layers start as six flow units, so asking for 6 would merge
    // nothing and is refused.
    QTest::newRow("as many units as now")
        << 0 << "6"
        << "Specify a number that is less than the current number of units.\n";
    // Criterion 0 takes a number of units and so needs an integer; criterion 4 below takes a
    // threshold and fails on text that is not a number.
    QTest::newRow("not an integer")
        << 0 << "2.5"
        << "Cannot evaluate the number of units value. Please specify an integer.\n";
    QTest::newRow("not a threshold") << 4 << "x"
                                     << "Cannot evaluate the threshold value.\n";
}

void TestFlowUnitPanels::groupingRefusals() {
    QFETCH(int, criterion);
    QFETCH(QString, value);
    QFETCH(QString, fatal);
    make_units_grid("g", {3, 3});
    OQFlowUnitPropertyPanel* panel = one_panel("g");
    ScriptedAnswerer answerer;
    answerer.button_answers = {1};  // keep the current flow units
    panel->criterionComboBox()->setCurrentIndex(criterion);
    panel->criterionLineEdit()->setText(value);
    panel->guessButton()->click();
    QCOMPARE(QString::fromStdString(messages_at(Orvane::MessageLevel::Fatal).back()), fatal);
    QCOMPARE(units_of(g_widget), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

void TestFlowUnitPanels::groupingApplied() {
    Orvane::SGrid* grid = make_units_grid("g", {3, 3});
    OQFlowUnitPropertyPanel* panel = one_panel("g");
    choose(panel->propertySelector(), "perm");
    // This grouping differs from one unit per layer, so the comparison with the reference below
    // depends on the reset having taken place.
    set_units(g_widget, {1, 1, 2, 3, 4, 4});
    ScriptedAnswerer answerer;
    answerer.button_answers = {0};  // reset first
    panel->criterionComboBox()->setCurrentIndex(0);
    panel->criterionLineEdit()->setText("2");
    panel->guessButton()->click();
    QCOMPARE(int(answerer.questions.size()), 1);
    const auto& q = answerer.questions.front();
    QCOMPARE(q.caption, std::string("Flow Unit"));
    QCOMPARE(q.text, std::string("Do you want to reset the flow unit definitions before "
                                 "proceeding?\n Otherwise, the calculation will start from the "
                                 "current flow units."));
    QCOMPARE(q.buttons, (std::vector<std::string>{"&Yes", "&No", "&Cancel"}));
    QCOMPARE(q.escape_button, 2);

    // The expected grouping is computed directly with the statistics manager, starting from one
    // flow unit per layer as after a reset. Property, region, method, weighting and power must
    // match the panel's settings, or the two results are not comparable.
    FlowUnitStatsManager reference;
    reference.execute(grid, {1, 2, 3, 4, 5, 6}, grid->property_index("perm"), "everywhere",
                      PowerUpscalerType::type(), true, 1.0f, -1);
    Orvane::List<int> expected;
    // With this method the first argument is the number of flow units to reach, the same 2 that
    // was typed in the panel.
    QVERIFY(reference.compute_units_from_threshold(
        2, FlowUnitStatsManager::GuessMethod::NumberOfFlowUnits, expected));
    QCOMPARE(g_widget->getFlowUnitsList(), expected);
    QCOMPARE(g_widget->numFlowUnits(), 2);
    QVERIFY2(messages_at(Orvane::MessageLevel::Fatal).empty(), message_dump().c_str());
    // The grouping button waits for the next settings change.
    QVERIFY(!panel->guessButton()->isEnabled());

    // Cancel leaves everything as it is.
    answerer.button_answers = {2};
    // click() does nothing on a disabled button, so the value is changed first to make it
    // available again.
    panel->criterionLineEdit()->setText("1");
    panel->guessButton()->click();
    QCOMPARE(g_widget->getFlowUnitsList(), expected);
    // So does Escape.
    answerer.button_answers = {ScriptedAnswerer::escape};
    panel->criterionLineEdit()->setText("1");
    panel->guessButton()->click();
    QCOMPARE(g_widget->getFlowUnitsList(), expected);
}

void TestFlowUnitPanels::colormapFollowsTheStyle() {
    Orvane::SGrid* grid = make_units_grid("g", {2, 2});
    Orvane::Style* style = grid->find_property("poro")->style();
    // The clip values are set before the panel exists, so the first checks cover what it reads on
    // creation and the later ones what it picks up from style updates.
    style->set_attribute("low_clip", "0.05");
    style->set_attribute("high_clip", "0.3");
    OQFlowUnitPropertyPanel* panel = one_panel("g");
    QVERIFY(panel->getColormap());
    QCOMPARE(panel->getColormap()->name(), std::string("rainbow"));
    QCOMPARE(panel->getLowclipValue(), 0.05f);
    QCOMPARE(panel->getHighclipValue(), 0.3f);

    style->set_colormap(*Orvane::ColormapLib::instance()->find("grey"));
    style->set_attribute("high_clip", "0.5");
    // Colormap and clip are both changed before this single update, and the panel must pick up the
    // two together.
    style->update();
    QCOMPARE(panel->getColormap()->name(), std::string("grey"));
    QCOMPARE(panel->getHighclipValue(), 0.5f);

    // A second update through the same observer still reaches the panel.
    style->set_colormap(*Orvane::ColormapLib::instance()->find("flag"));
    style->update();
    QCOMPARE(panel->getColormap()->name(), std::string("flag"));
}
