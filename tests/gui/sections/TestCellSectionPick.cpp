/*
 * Checks how picking a cell in the 3D view fills the spin boxes of the section dialogs. Each test
 * builds a grid, opens a dialog, clicks a row's pick button to install a tool in GraphicLib, then
 * delivers a made-up pick and looks at the box, the messages and the current tool. A successful
 * pick writes the 1-based index along the chosen axis and ends pick mode; a failed one reports an
 * error and leaves the tool active. GraphicLib and the recorded messages and commands are shared,
 * so host state is reset around each test.
 */
#include "TestCellSectionPick.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "GraphicLib.h"
#include "HostFixture.h"
#include "OQSGSectionMergeDialog.h"
#include "OQSGSectionSubdivideDialog.h"
#include "SGrid.h"
#include "SGridPickInfo.h"
#include "SectionDialogDriver.h"
#include "TestGrids.h"

using namespace Durvex;
using namespace Durvex::Test;
using Orvane::MessageLevel;

namespace {

// A pick on something that is not a grid.
class OtherPickInfo : public Orvane::PickInfo {};

Orvane::PickedItem picked(Orvane::Point3 point, std::shared_ptr<Orvane::PickInfo> info) {
    return Orvane::PickedItem{
        std::make_shared<Orvane::PickTarget>(Orvane::PickTarget{point, info})};
}

void deliver(std::vector<Orvane::PickedItem> items) {
    Orvane::GraphicLib::instance()->deliver_pick(std::move(items));
}

// Index 0 stands here for a pick without a usable index: the tests pass it when the cell must be
// found from the point. With any other index the point can stay at its default.
void pick_cell(Orvane::SGrid* grid, long linear_index, Orvane::Point3 point = {}) {
    deliver({picked(point, std::make_shared<Orvane::SGridPickInfo>(grid, linear_index))});
}

OQSGSectionMergeDialog* open_merge(const std::string& grid) {
    auto* dialog = new OQSGSectionMergeDialog();
    open(dialog, grid);
    return dialog;
}

// Returning the whole list lets QCOMPARE fail on an extra or missing message as well as on a wrong
// text.
QStringList texts_at(MessageLevel level) {
    QStringList out;
    for (const std::string& t : messages_at(level)) out << QString::fromStdString(t);
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<Orvane::PickedItem>)

void TestCellSectionPick::init() {
    // Also runs before each data row, which the exact message lists compared below depend on.
    reset_host();
}

void TestCellSectionPick::cleanup() {
    // Windows close before the host is reset, so that anything their destruction changes in the
    // host is reset too.
    close_all_windows();
    reset_host();
}

// Table columns 0, 1 and 3 hold the from, to and reference boxes. The three indices of the picked
// cell differ, so a mix-up of axes shows in the value.
void TestCellSectionPick::pick_writes_index_along_axis_data() {
    QTest::addColumn<QString>("axis");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("by_index");
    QTest::addColumn<int>("expected");
    // The picked cell is (2, 3, 4), 0-based, of a 4 x 5 x 6 grid: 1-based 3 4 5.
    QTest::newRow("from on I by linear index") << "Axis I" << 0 << true << 3;
    QTest::newRow("to on J by linear index") << "Axis J" << 1 << true << 4;
    QTest::newRow("reference on K by linear index") << "Axis K" << 3 << true << 5;
    QTest::newRow("from on K by point") << "Axis K" << 0 << false << 5;
    QTest::newRow("to on I by point") << "Axis I" << 1 << false << 3;
}

void TestCellSectionPick::pick_writes_index_along_axis() {
    QFETCH(QString, axis);
    QFETCH(int, column);
    QFETCH(bool, by_index);
    QFETCH(int, expected);

    Orvane::SGrid* grid = make_grid("g", 4, 5, 6);
    auto* dialog = open_merge("g");
    choose_axis(dialog, axis);
    // The whole axis, so that any index fits the reference range.
    cell_box(dialog, 0, 1)->setValue(cell_box(dialog, 0, 1)->maximum());
    pick_button(dialog, 0, column)->click();
    // The click only arms the pick; the value arrives when a pick is delivered to this tool.
    QVERIFY(Orvane::GraphicLib::instance()->current_tool());

    const long index = long(grid->cell_index(2, 3, 4));
    if (by_index)
        pick_cell(grid, index);
    else
        pick_cell(grid, 0, grid->geometry().cell_center(2, 3, 4));

    QCOMPARE(texts_at(MessageLevel::Info), QStringList{"SGrid: g Selected Cell Section: 3 4 5\n"});
    QCOMPARE(cell_box(dialog, 0, column)->value(), expected);
    // One pick, then the pick mode ends.
    QVERIFY(!Orvane::GraphicLib::instance()->current_tool());
}

void TestCellSectionPick::pick_after_axis_change_uses_new_axis_data() {
    QTest::addColumn<bool>("subdivide");
    QTest::addColumn<int>("add_column");  // of the " N " button
    QTest::newRow("merge") << false << 4;
    QTest::newRow("subdivide") << true << 5;
}

void TestCellSectionPick::pick_after_axis_change_uses_new_axis() {
    QFETCH(bool, subdivide);
    QFETCH(int, add_column);
    Orvane::SGrid* grid = make_grid("g", 8, 8, 8);
    // The two dialog classes are siblings, so one branch is cast to the base to give the
    // conditional a common type.
    OQSGSectionDialog* dialog =
        subdivide ? static_cast<OQSGSectionDialog*>(new OQSGSectionSubdivideDialog())
                  : new OQSGSectionMergeDialog();
    open(dialog, "g");
    // Cell (1, 4, 6) gives 2 on I, 5 on J and 7 on K, so the value alone tells which axis was
    // used. With 8 cells each way, none of these is clamped.
    const long index = long(grid->cell_index(1, 4, 6));
    pick_button(dialog, 0, 1)->click();
    pick_cell(grid, index);
    QCOMPARE(cell_box(dialog, 0, 1)->value(), 2);

    // Row 0 and its pick button were made while the axis was I. The next pick must give 7, which
    // shows that the axis is read at pick time and not fixed when the row is built.
    choose_axis(dialog, "Axis K");
    pick_button(dialog, 0, 1)->click();
    pick_cell(grid, index);
    QCOMPARE(cell_box(dialog, 0, 1)->value(), 7);

    // A row added after the change picks along the new axis too.
    qobject_cast<QPushButton*>(section_table(dialog)->cellWidget(0, add_column))->click();
    // Row 1 was added under K and is picked under J, so neither the starting axis nor the one at
    // its creation may be used: 4 + 1 = 5.
    choose_axis(dialog, "Axis J");
    pick_button(dialog, 1, 1)->click();
    pick_cell(grid, index);
    QCOMPARE(cell_box(dialog, 1, 1)->value(), 5);
}

void TestCellSectionPick::pick_is_clamped_to_cell_count() {
    Orvane::SGrid* grid = make_grid("g", 3, 3, 5);
    auto* dialog = open_merge("g");
    choose_axis(dialog, "Axis K");
    // On the base of the last layer.
    Orvane::Point3 base = grid->geometry().cell_center(1, 1, 4);
    base.z += 0.5;
    pick_button(dialog, 0, 1)->click();
    // Index 0 forces the lookup by point. The point lies on the outer face of layer 5, where
    // rounding up would give a layer 6 that does not exist.
    pick_cell(grid, 0, base);
    QCOMPARE(cell_box(dialog, 0, 1)->value(), 5);
    // An index past the last layer still gives the last one.
    cell_box(dialog, 0, 1)->setValue(3);
    pick_button(dialog, 0, 1)->click();
    pick_cell(grid, long(grid->cell_index(1, 1, 4)) + 9);
    QCOMPARE(texts_at(MessageLevel::Info).last(),
             QString("SGrid: g Selected Cell Section: 2 2 5\n"));
    QCOMPARE(cell_box(dialog, 0, 1)->value(), 5);
}

void TestCellSectionPick::pick_refreshes_painting() {
    Orvane::SGrid* grid = make_grid("g", 6, 6, 6);
    auto* dialog = open_merge("g");
    cell_box(dialog, 0, 0)->setValue(1);
    cell_box(dialog, 0, 1)->setValue(2);
    content(dialog)->findChild<QCheckBox*>("show_sections")->setChecked(true);
    pick_button(dialog, 0, 1)->click();
    // The cell has index 3 along the starting axis I, so the to box goes from 2 to 4. Painting is
    // already switched on, so that change alone must send a new command.
    pick_cell(grid, long(grid->cell_index(3, 0, 0)));
    QCOMPARE(QString::fromStdString(commands().back()),
             QString("orvane on Style g set attribute *sections value \" 6 1 1 0 1 1 1 1 1 2 1 1 3 "
                     "2 0 0 3 0 0\" ;orvane on Style g update ;orvane update all cameras"));
}

// Each kind breaks the chain from pick to cell one step later: no item, an item without target, a
// target without grid data, grid data without a grid, and a point in no cell. The last three share
// one message.
void TestCellSectionPick::failed_picks_change_nothing_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing picked")
        << 0 << "Could not get the graphic object. Please pick another point.\n";
    QTest::newRow("no pick target")
        << 1 << "Could not retrieve Point coordinate. Please pick another point.\n";
    QTest::newRow("another object")
        << 2 << "Could not retrieve Grid coordinate. Please pick another point.\n";
    QTest::newRow("grid pick without grid")
        << 3 << "Could not retrieve Grid coordinate. Please pick another point.\n";
    QTest::newRow("point outside the grid")
        << 4 << "Could not retrieve Grid coordinate. Please pick another point.\n";
}

void TestCellSectionPick::failed_picks_change_nothing() {
    QFETCH(int, kind);
    QFETCH(QString, error);
    Orvane::SGrid* grid = make_grid("g", 6, 6, 6);
    auto* dialog = open_merge("g");
    // A known value, so that a failed pick that still wrote to the box would be noticed.
    cell_box(dialog, 0, 0)->setValue(2);
    pick_button(dialog, 0, 0)->click();
    Orvane::Tool* tool = Orvane::GraphicLib::instance()->current_tool();

    switch (kind) {
        case 0:
            deliver({});
            break;
        case 1:
            deliver({Orvane::PickedItem{}});
            break;
        case 2:
            deliver({picked({}, std::make_shared<OtherPickInfo>())});
            break;
        case 3:
            // The index would be valid in a 6 x 6 x 6 grid; only the grid pointer is missing.
            pick_cell(nullptr, 5);
            break;
        default:
            // Index 0 makes the lookup use the point, which lies far outside the grid.
            pick_cell(grid, 0, Orvane::Point3{-50, -50, -50});
            break;
    }
    QCOMPARE(texts_at(MessageLevel::Error), QStringList{error});
    QVERIFY(texts_at(MessageLevel::Info).isEmpty());
    QCOMPARE(cell_box(dialog, 0, 0)->value(), 2);
    // Still in pick mode: the user may pick again.
    QCOMPARE(Orvane::GraphicLib::instance()->current_tool(), tool);
}

void TestCellSectionPick::deleted_row_or_window_ends_pick_mode() {
    Orvane::SGrid* grid = make_grid("g", 6, 6, 6);
    auto* dialog = open_merge("g");
    // In the merge table, the button in column 4 adds a row and the one in column 5 removes its
    // own row.
    qobject_cast<QPushButton*>(section_table(dialog)->cellWidget(0, 4))->click();
    pick_button(dialog, 1, 0)->click();
    QVERIFY(Orvane::GraphicLib::instance()->current_tool());
    qobject_cast<QPushButton*>(section_table(dialog)->cellWidget(1, 5))->click();
    // Checked before the flush: pick mode must end with the click itself, not when the row's
    // widgets are finally destroyed.
    QVERIFY(!Orvane::GraphicLib::instance()->current_tool());
    flush_deletions();
    // With the row's widgets gone, a late pick must reach no handler; an Info message would mean
    // that one was still listening.
    pick_cell(grid, 3);
    QVERIFY(messages_at(MessageLevel::Info).empty());

    // A pick mode left open on a row of a closed window ends with it.
    pick_button(dialog, 0, 3)->click();
    QVERIFY(Orvane::GraphicLib::instance()->current_tool());
    click(dialog, "Cancel");
    // Runs the deletions that closing the window posted, before the tool is checked. The dialog is
    // not used after this point.
    flush_deletions();
    QVERIFY(!Orvane::GraphicLib::instance()->current_tool());
}
