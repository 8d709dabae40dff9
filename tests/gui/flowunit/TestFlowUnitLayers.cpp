/*
 * Checks how the widget assigns layers to flow units: the initial numbering, splitting and merging
 * at the current row, resetting, and the validation before upgridding. Each test makes a grid from
 * a list of layer counts, one per stratigraphic unit, creates the widget and usually imposes a
 * grouping with set_units, a vector with one flow unit number per layer from the top. Table rows
 * count from 0, while layers and flow units count from 1. Questions are answered from a
 * ScriptedAnswerer queue filled beforehand, and refusals are read from the recorded Fatal
 * messages.
 */
#include "TestFlowUnitLayers.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "FlowUnitFixture.h"
#include "HostFixture.h"
#include "OQFlowUnitWidget.h"
#include "OQTable.h"
#include "PercentageJobTracer.h"
#include "PluginManager.h"
#include "ScriptedAnswerer.h"
#include "TestGrids.h"

using namespace Durvex;
using namespace Durvex::Test;

namespace {
// Shared with cleanup, which deletes the widget even when a failed check has returned early from
// the test.
OQFlowUnitWidget* g_widget = nullptr;
}

void TestFlowUnitLayers::init() {
    reset_host();
}

void TestFlowUnitLayers::cleanup() {
    delete g_widget;
    g_widget = nullptr;
    // The plugin manager is a single instance shared by the tests, and gridWithoutUnits can switch
    // the module off. Without this line the later tests would run with it still unavailable.
    Orvane::PluginManager::instance()->set_available("StratigraphicModeling", true);
    reset_host();
}

void TestFlowUnitLayers::rowsFollowStratigraphicUnits() {
    make_units_grid("g", {3, 2, 4});
    g_widget = make_widget("g");
    QCOMPARE(g_widget->numKLayers(), 9);
    QCOMPARE(units_of(g_widget), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The layer counts 3, 2 and 4 expand to three 1s, two 2s and four 3s, whereas the flow units
    // start with one per layer.
    QCOMPARE(g_widget->unitOfLayer(), (QList<int>{1, 1, 1, 2, 2, 3, 3, 3, 3}));
    const int last = g_widget->table()->columnCount() - 1;
    // The rows probe the boundaries: row 2 is the last layer of the first unit, row 3 the first of
    // the second, and row 8 the bottom layer.
    QCOMPARE(g_widget->table()->cellText(2, last), QString("U1"));
    QCOMPARE(g_widget->table()->cellText(3, last), QString("U2"));
    QCOMPARE(g_widget->table()->cellText(8, last), QString("U3"));
    // The angle brackets belong to the label's markup around the number; including them keeps 19
    // or 90 from matching.
    QVERIFY(g_widget->layerCountLabel()->text().contains(">9<"));
    QVERIFY(g_widget->statsMustBeUpdated());
    QVERIFY(g_widget->updateButton()->isEnabled());
}

void TestFlowUnitLayers::insertAndMergeByKeys() {
    make_units_grid("g", {2, 4});
    g_widget = make_widget("g");
    set_units(g_widget, {1, 1, 2, 2, 2, 3});
    OQTable* table = g_widget->table();
    // Row 4 is the last layer of flow unit 2, which covers rows 2 to 4. It can start a new flow
    // unit, but it has no boundary above it to remove.
    table->setCurrentCell(4, 0);
    QVERIFY(g_widget->insertButton()->isEnabled());
    QVERIFY(!g_widget->mergeButton()->isEnabled());
    QTest::keyClick(table, Qt::Key_Minus);  // disabled: nothing happens
    QCOMPARE(units_of(g_widget), (std::vector<int>{1, 1, 2, 2, 2, 3}));

    // Plus splits at the current row: row 4 becomes flow unit 3 and the old unit 3 below it moves
    // up to 4, so the numbers stay consecutive.
    QTest::keyClick(table, Qt::Key_Plus);
    QCOMPARE(units_of(g_widget), (std::vector<int>{1, 1, 2, 2, 3, 4}));
    QVERIFY(!g_widget->insertButton()->isEnabled());
    // Row 4 now starts a flow unit, and the row above lies in the same stratigraphic unit (rows 2
    // to 5), so the two can be merged.
    QVERIFY(g_widget->mergeButton()->isEnabled());
    QVERIFY(g_widget->flowUnitCountLabel()->text().contains(">4<"));
    // The statistics were recomputed: nothing left to update.
    QVERIFY(!g_widget->updateButton()->isEnabled());

    // Minus is the inverse: row 4 rejoins the unit above and the numbers below drop by one, which
    // restores the grouping from before the split.
    QTest::keyClick(table, Qt::Key_Minus);
    QCOMPARE(units_of(g_widget), (std::vector<int>{1, 1, 2, 2, 2, 3}));

    // Up and Down move the current row and stop at the ends.
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentRow(), 5);
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentRow(), 5);
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(table->currentRow(), 0);
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentRow(), 1);
}

void TestFlowUnitLayers::buttonStates_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("insert");
    QTest::addColumn<bool>("merge");
    // Units of 3 and 2 layers grouped 1,1,2 | 3,3.
    QTest::newRow("first row") << 0 << false << false;
    // A split needs the row above to be in the same flow unit. A merge needs it in another flow
    // unit but in the same stratigraphic unit, which is why row 3 below allows neither.
    QTest::newRow("inside a flow unit") << 1 << true << false;
    QTest::newRow("starts a flow unit, same stratigraphic unit") << 2 << false << true;
    QTest::newRow("starts a flow unit, other stratigraphic unit") << 3 << false << false;
    QTest::newRow("inside, second stratigraphic unit") << 4 << true << false;
}

void TestFlowUnitLayers::buttonStates() {
    QFETCH(int, row);
    make_units_grid("g", {3, 2});
    g_widget = make_widget("g");
    set_units(g_widget, {1, 1, 2, 3, 3});
    // The current cell is first put on a different row, so the check after the header release
    // proves that the release moved it.
    g_widget->table()->setCurrentCell(row == 0 ? 1 : 0, 0);
    g_widget->tableVHeaderReleased(row);
    QCOMPARE(g_widget->table()->currentRow(), row);
    QTEST(g_widget->insertButton()->isEnabled(), "insert");
    QTEST(g_widget->mergeButton()->isEnabled(), "merge");
}

void TestFlowUnitLayers::queriesOutsideTheTable() {
    make_units_grid("g", {2, 3});
    g_widget = make_widget("g");
    set_units(g_widget, {1, 1, 2, 2, 3});
    QCOMPARE(g_widget->numFlowUnits(), 3);
    // Flow unit numbers run from 1 to 3 here, so 0 and 4 lie just outside and give -1.
    QCOMPARE(g_widget->sizeFlowUnit(0), -1);
    QCOMPARE(g_widget->sizeFlowUnit(4), -1);
    // Flow unit 2 holds rows 2 and 3, hence size 2; flow unit 3 holds row 4 alone, hence size 1
    // and position 4.
    QCOMPARE(g_widget->sizeFlowUnit(2), 2);
    QCOMPARE(g_widget->sizeFlowUnit(3), 1);
    QCOMPARE(g_widget->getFlowUnitPos(3), 4);
    QCOMPARE(g_widget->getFlowUnitPos(9), -1);
    // getUnit takes a row, valid from 0 to 4 for these five layers.
    QCOMPARE(g_widget->getUnit(-1), -1);
    QCOMPARE(g_widget->getUnit(5), -1);
    // Insert without a current row does nothing.
    g_widget->table()->setCurrentCell(-1, -1);
    g_widget->addFlowUnit();
    QCOMPARE(units_of(g_widget), (std::vector<int>{1, 1, 2, 2, 3}));
}

void TestFlowUnitLayers::gridWithoutUnits_data() {
    QTest::addColumn<bool>("module");
    // The answer is a button index: 0 is "&Yes", 1 is "&No".
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("fatal");
    QTest::newRow("offer accepted") << true << 0 << "orvane SGrid g sgrid_fill_layering_info \n"
                                    << "";
    QTest::newRow("offer declined") << true << 1 << ""
                                    << "";
    QTest::newRow("offer escaped") << true << ScriptedAnswerer::escape << ""
                                   << "";
    QTest::newRow("no module")
        << false << 0 << ""
        << "The grid does not have stratigraphic units, you should use the SGrid command Modify "
           "Layering (Edit menu) to add them.\n";
}

void TestFlowUnitLayers::gridWithoutUnits() {
    QFETCH(bool, module);
    QFETCH(int, answer);
    QFETCH(QString, command);
    QFETCH(QString, fatal);
    // The module's availability and the queued answer must be in place before the widget is
    // created on the grid, because they decide between the question and the Fatal message.
    Orvane::PluginManager::instance()->set_available("StratigraphicModeling", module);
    make_units_grid("g", {});
    ScriptedAnswerer answerer;
    answerer.button_answers = {answer};
    g_widget = make_widget("g");
    QCOMPARE(g_widget->numKLayers(), 0);
    // Without layers the count is -1, yet the label must show 0 after updateNumFlowUnit.
    QCOMPARE(g_widget->numFlowUnits(), -1);
    g_widget->updateNumFlowUnit();
    QVERIFY(g_widget->flowUnitCountLabel()->text().contains(">0<"));
    if (module) {
        QCOMPARE(int(answerer.questions.size()), 1);
        const auto& q = answerer.questions.front();
        QCOMPARE(q.caption, std::string("Flow Unit"));
        QCOMPARE(
            q.text,
            std::string("The grid does not have stratigraphic units, do you want to add them?"));
        QCOMPARE(q.buttons, (std::vector<std::string>{"&Yes", "&No"}));
        QCOMPARE(q.default_button, 0);
        QCOMPARE(q.escape_button, 1);
    } else {
        // Without the module there is nothing to offer, so the queued answer stays unused and a
        // Fatal message is expected instead.
        QVERIFY(answerer.questions.empty());
    }
    // Comparing emptiness first catches an unexpected command as well as an absent one. A mismatch
    // leaves the test here, so back() below is not called on an empty list.
    QCOMPARE(commands().empty(), command.isEmpty());
    if (!command.isEmpty()) QCOMPARE(QString::fromStdString(commands().back()), command);
    const auto fatals = messages_at(Orvane::MessageLevel::Fatal);
    QCOMPARE(fatals.empty(), fatal.isEmpty());
    if (!fatal.isEmpty()) QCOMPARE(QString::fromStdString(fatals.back()), fatal);
}

void TestFlowUnitLayers::resetAsksFirst() {
    make_units_grid("g", {3});
    g_widget = make_widget("g");
    ScriptedAnswerer answerer;
    set_units(g_widget, {1, 1, 2});
    // Button 1 declines, so the grouping must survive the click.
    answerer.button_answers = {1};
    g_widget->resetButton()->click();
    QCOMPARE(units_of(g_widget), (std::vector<int>{1, 1, 2}));
    QCOMPARE(answerer.questions.back().text,
             std::string("Are you sure you want to reset the flow unit definitions?"));
    // Escape answers "&No".
    answerer.button_answers = {ScriptedAnswerer::escape};
    g_widget->resetButton()->click();
    QCOMPARE(answerer.questions.back().escape_button, 1);
    QCOMPARE(units_of(g_widget), (std::vector<int>{1, 1, 2}));
    // Button 0 confirms, and each of the three layers becomes its own flow unit again.
    answerer.button_answers = {0};
    g_widget->resetButton()->click();
    QCOMPARE(units_of(g_widget), (std::vector<int>{1, 2, 3}));
}

void TestFlowUnitLayers::insertAndMergeAfterRenumbering_data() {
    QTest::addColumn<bool>("reset");  // else the automatic grouping renumbers
    QTest::newRow("after Reset") << true;
    QTest::newRow("after the grouping") << false;
}

// Insert and Merge depend on the current row's place in its flow unit, so a renumbering that
// leaves the row alone must still refresh both buttons. Otherwise a key would act on the former
// state and could break the numbering.
void TestFlowUnitLayers::insertAndMergeAfterRenumbering() {
    QFETCH(bool, reset);
    make_units_grid("g", {2, 4});
    g_widget = make_widget("g");
    OQTable* table = g_widget->table();
    if (reset) {
        // Row 4 inside a flow unit (Insert on), then every layer its own unit again.
        set_units(g_widget, {1, 2, 3, 4, 4, 5});
        table->setCurrentCell(4, 0);
        QVERIFY(g_widget->insertButton()->isEnabled());
        ScriptedAnswerer answers;
        answers.button_answers = {0};
        g_widget->resetButton()->click();
    } else {
        // Row 4 starts a flow unit (Merge on); the grouping puts it inside one.
        table->setCurrentCell(4, 0);
        QVERIFY(g_widget->mergeButton()->isEnabled());
        set_units(g_widget, {1, 1, 2, 2, 2, 2});
    }
    // After the reset rows 3 and 4 hold 4 and 5, so row 4 starts a unit; after the grouping both
    // hold 2, so it does not.
    const bool starts = g_widget->getUnit(3) != g_widget->getUnit(4);
    QCOMPARE(g_widget->insertButton()->isEnabled(), !starts);
    QCOMPARE(g_widget->mergeButton()->isEnabled(), starts);
    // After the grouping, Plus gives 1,1,2,2,3,3, the first Minus undoes it and the second finds
    // nothing to merge. After the reset, Plus is disabled and the first Minus merges row 4
    // upwards.
    QTest::keyClick(table, Qt::Key_Plus);
    QTest::keyClick(table, Qt::Key_Minus);
    QTest::keyClick(table, Qt::Key_Minus);
    const std::vector<int> units = units_of(g_widget);
    QCOMPARE(units.front(), 1);
    // Starting at 1 and rising by 0 or 1 per row means that no number is skipped and none comes
    // back.
    for (size_t r = 1; r < units.size(); ++r)
        QVERIFY2(units[r] == units[r - 1] || units[r] == units[r - 1] + 1,
                 qPrintable(QString("row %1 after %2").arg(units[r]).arg(units[r - 1])));
}

void TestFlowUnitLayers::checkUpgridding_data() {
    QTest::addColumn<std::vector<int>>("strati");
    QTest::addColumn<std::vector<int>>("units");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fatal");  // empty: the check passes
    // Stratigraphic units of 4 and 5 layers put the boundary between layers 4 and 5.
    const std::vector<int> s45 = {4, 5};
    const std::vector<int> overlap = {1, 1, 2, 2, 2, 2, 3, 3, 3};
    // No units are given, so set_units is skipped for this widget, whose grid name matches no
    // grid.
    QTest::newRow("no grid") << s45 << std::vector<int>{} << "missing"
                             << "n"
                             << "No SGrid selected.\n";
    // The overlapping grouping would be refused too, so getting the name message shows that the
    // name is checked before the grouping.
    QTest::newRow("no name") << s45 << overlap << "g"
                             << ""
                             << "Please provide a new SGrid name.\n";
    QTest::newRow("name of two words")
        << s45 << overlap << "g"
        << "new grid"
        << "The new SGrid name \"new grid\" contains a blank: a grid name must be one word.\n";
    QTest::newRow("one flow unit") << std::vector<int>{3} << std::vector<int>{1, 1, 1} << "g"
                                   << "n"
                                   << "There are not enough sections to merge.\n";
    QTest::newRow("no flow unit of two layers")
        << s45 << std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << "g"
        << "n"
        << "There are not enough sections to merge.\n";
    QTest::newRow("fewer flow units than stratigraphic units")
        << std::vector<int>{2, 2, 2} << std::vector<int>{1, 1, 1, 1, 2, 2} << "g"
        << "n"
        << "There are not enough sections to merge: Same or less number of flow units as "
           "stratigraphic units \n";
    // Flow unit 1 is layers 1 to 4 and flow unit 2 layers 5 to 9, so each fills one stratigraphic
    // unit and the equal count passes.
    QTest::newRow("as many flow units as stratigraphic units")
        << s45 << std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 2} << "g"
        << "n"
        << "";
    // Flow unit 2 covers layers 3 to 6 and so crosses the boundary after layer 4.
    QTest::newRow("flow unit over two stratigraphic units")
        << s45 << overlap << "g"
        << "n"
        << "You are merging sections belonging to two or more stratigraphic units.  Flow Unit 2: "
           "layer 3-> layer 6 overlap stratigraphic units 1 and 2.\n";
    // No flow unit here has two layers either, so this message shows that the numbering is checked
    // before the search for sections to merge.
    QTest::newRow("a number skipped")
        << s45 << std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10} << "g"
        << "n"
        << "The flow units must be numbered 1, 2, 3 ... from the top layer: layer 5 holds flow "
           "unit 6.\n";
    QTest::newRow("a number going back")
        << s45 << std::vector<int>{1, 1, 2, 2, 1, 1, 2, 2, 3} << "g"
        << "n"
        << "The flow units must be numbered 1, 2, 3 ... from the top layer: layer 5 holds flow "
           "unit 1.\n";
    QTest::newRow("not starting at 1")
        << s45 << std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 3} << "g"
        << "n"
        << "The flow units must be numbered 1, 2, 3 ... from the top layer: layer 1 holds flow "
           "unit 0.\n";
    // Flow unit 3 starts at layer 5, exactly on the stratigraphic boundary, and there are four
    // flow units for two stratigraphic units.
    QTest::newRow("valid grouping") << s45 << std::vector<int>{1, 1, 2, 2, 3, 3, 3, 4, 4} << "g"
                                    << "n"
                                    << "";
}

void TestFlowUnitLayers::checkUpgridding() {
    QFETCH(std::vector<int>, strati);
    QFETCH(std::vector<int>, units);
    QFETCH(QString, grid);
    QFETCH(QString, name);
    QFETCH(QString, fatal);
    make_units_grid("g", strati);
    g_widget = make_widget(grid);
    if (!units.empty()) set_units(g_widget, units);
    g_widget->setNewGridName(name);
    const bool passed = g_widget->checkUpgridding();
    QCOMPARE(passed, fatal.isEmpty());
    const auto fatals = messages_at(Orvane::MessageLevel::Fatal);
    if (fatal.isEmpty()) {
        QVERIFY2(fatals.empty(), message_dump().c_str());
        QCOMPARE(Orvane::PercentageJobTracer::titles().back(),
                 std::string("Checking Flow Units..."));
    } else {
        // A single message is expected even where a row breaks several rules, so the check has to
        // stop at the first refusal.
        QCOMPARE(int(fatals.size()), 1);
        QCOMPARE(QString::fromStdString(fatals.front()), fatal);
    }
}
