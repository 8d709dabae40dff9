/*
 * Drives the section merge window the way a user does, by typing in fields and pressing buttons,
 * and compares the commands sent, the messages raised and the field values that result. A typical
 * test makes its grids, opens the dialog on one, chooses the axis and then types the rows, in that
 * order because the grid and axis set the limits of the row fields. Commands, messages and grids
 * live in one host shared by the tests, so it is reset before and after each run. Cell numbers in
 * the window start at 1, while those in the commands start at 0.
 */
#include "TestSectionMergeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "DarezerLib.h"
#include "GObj.h"
#include "GridVerbs.h"
#include "HostFixture.h"
#include "ICommandStub.h"
#include "Logger.h"
#include "OQGObjSelector.h"
#include "OQSGMergeAxisEditorMngr.h"
#include "OQSGSectionMergeDialog.h"
#include "OQSGSectionMergeEditor.h"
#include "OQSGSectionSubdivideDialog.h"
#include "SectionDialogDriver.h"
#include "TestGrids.h"
#include "XMHelpManager.h"
#include "XMQShell.h"

using namespace Durvex;
using namespace Durvex::Test;
using Orvane::MessageLevel;

namespace {

using Rows = QList<QList<int>>;

// Types the rows in order, adding each new row with the " N " button of the row above it.
void set_rows(OQSGSectionDialog* dialog, const Rows& rows, bool with_step_and_ref = true) {
    QTableWidget* table = section_table(dialog);
    for (int r = 0; r < rows.size(); ++r) {
        // Column 4 holds the button that adds a row below its own, so clicking it in row r - 1
        // creates row r just before that row is typed. Row 0 exists from the start.
        if (r > 0) qobject_cast<QPushButton*>(table->cellWidget(r - 1, 4))->click();
        const QList<int>& row = rows[r];
        // From and to come before step and reference because they set the ranges of those two
        // boxes. A step of 4 typed while the row still spans two cells would be cut to 2.
        cell_box(dialog, r, 0)->setValue(row[0]);
        cell_box(dialog, r, 1)->setValue(row[1]);
        // Leaves step and reference as the dialog set them; the last two numbers of each row are
        // then unused.
        if (!with_step_and_ref) continue;
        cell_box(dialog, r, 2)->setValue(row[2]);
        cell_box(dialog, r, 3)->setValue(row[3]);
    }
}

// Collects the messages of one level in the order they were raised, as a QStringList so that a
// test can compare text, order and count in one QCOMPARE.
QStringList texts_at(MessageLevel level) {
    QStringList out;
    for (const std::string& t : messages_at(level)) out << QString::fromStdString(t);
    return out;
}

// Gives a null string when nothing was sent, so a comparison with an expected command fails
// normally instead of calling back() on an empty list.
QString last_command() {
    return commands().empty() ? QString() : QString::fromStdString(commands().back());
}

// An empty name opens the window with no grid selected. The tests don't delete the returned
// dialog: OK and Cancel close it with a deferred deletion, which is why tests that close it hold a
// QPointer.
OQSGSectionMergeDialog* open_merge(const std::string& grid) {
    auto* dialog = new OQSGSectionMergeDialog();
    open(dialog, grid);
    return dialog;
}

// Looks the box up by object name at any depth below the window's content. The name must exist,
// since the result is null otherwise and callers use it directly.
QCheckBox* check_box(OQSGSectionDialog* dialog, const char* name) {
    return content(dialog)->findChild<QCheckBox*>(name);
}

// Another kind of host object, to be named in an "sgrid" argument.
class Well : public Orvane::GObj {
  public:
    using GObj::GObj;
    std::string type_name() const override { return "Well"; }
};

// Head and tail surround a quoted list: a count, then that many triples. A triple is the axis (1
// to 3), a 1 for a painted cell or a 0 for an axis without any, and the cell counted from 0. The
// grid name g is part of the text, so tests that compare painting must name their grid g.
const QString kPaintHead = "orvane on Style g set attribute *sections value ";
const QString kPaintTail = "orvane on Style g update ;orvane update all cameras";
// Three triples, one for each axis with nothing painted. It is built from the two constants above,
// which are initialized first because they are defined first in the same file.
const QString kUnpaint = kPaintHead + "\" 3 1 0 0 2 0 0 3 0 0\";" + kPaintTail;

}  // namespace

// Runs once, before the first init(), so the registered verbs have to outlast the host reset made
// around each test.
void TestSectionMergeDialog::initTestCase() {
    // The host runs the commands for real: Apply succeeds only when the grid was made.
    Orvane::register_grid_verbs();
}

// Qt Test calls this before each test function and again before each data row, so counts of
// commands and messages start from zero in every row.
void TestSectionMergeDialog::init() {
    reset_host();
}

// Windows close first, while the grids they refer to are still in the host.
void TestSectionMergeDialog::cleanup() {
    close_all_windows();
    reset_host();
}

// Each row of four numbers is from, to, step and reference cell. The step cuts the row into
// groups, and the command lists the first and last cell of each group, then one reference cell for
// each group, all counted from 0.
void TestSectionMergeDialog::command_data() {
    QTest::addColumn<QString>("axis");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<bool>("copy_properties");
    QTest::addColumn<bool>("copy_regions");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("percentile");
    QTest::addColumn<QString>("expected");

    const QString head = "orvane sgrid_merge_multiple_sections name coarse sgrid g direction ";
    // Cells 1-4 with step 2 give groups 1-2 and 3-4, sent as 0+1+2+3; cells 7-9 with step 3 give
    // 6+8. Reference 2 is sent as 1 for both groups of its row and reference 8 as 7, hence 1+1+7.
    // The percentile field is not touched, so its default of 50 is sent.
    QTest::newRow("two rows, mode 1 default percentile")
        << "Axis I" << Rows{{1, 4, 2, 2}, {7, 9, 3, 8}} << false << true << 1 << ""
        << head +
               "\"first axis\" sections 0+1+2+3+6+8 copy_properties 0 property_sections "
               "1+1+7 copy_regions 1 region_mode 1 percentile 50 copy_style 1";
    // Ten cells with step 4 give the groups 1-4 and 5-8; cells 9 and 10 don't fill a group and are
    // not listed. With copy_regions 0 the region_mode and percentile words are left out of the
    // command altogether.
    QTest::newRow("remainder left unmerged, regions off")
        << "Axis K" << Rows{{1, 10, 4, 1}} << true << false << 1 << ""
        << head +
               "\"vertical\" sections 0+3+4+7 copy_properties 1 property_sections 0+0 "
               "copy_regions 0 copy_style 1";
    // Mode 0 uses no percentile, yet the command still carries the word, with the value 0. The
    // middle row yields two groups, 4-6 and 7-9, so its reference 5 appears twice as 4.
    QTest::newRow("three rows on J, mode 0")
        << "Axis J" << Rows{{1, 2, 2, 2}, {4, 9, 3, 5}, {11, 12, 2, 11}} << true << true << 0 << ""
        << head +
               "\"second axis\" sections 0+1+3+5+6+8+10+11 copy_properties 1 "
               "property_sections 1+4+4+10 copy_regions 1 region_mode 0 percentile 0 "
               "copy_style 1";
    // Cells 2-7 with step 3 form 2-4 and 5-7, sent as 1+3+4+6. Reference 4 becomes 3 and is
    // repeated for the second group, although cell 4 lies outside it.
    QTest::newRow("mode 2 volume percentile")
        << "Axis I" << Rows{{2, 7, 3, 4}} << false << true << 2 << "37.5"
        << head +
               "\"first axis\" sections 1+3+4+6 copy_properties 0 property_sections 3+3 "
               "copy_regions 1 region_mode 2 percentile 37.5 copy_style 1";
    // Cells 5 to 20 are 16 cells, the same as the step, so there is one group, 4+19, and one
    // reference. Cells 1 to 4 belong to no row and are not mentioned.
    QTest::newRow("mode 1 typed percentile, whole axis in one group")
        << "Axis K" << Rows{{5, 20, 16, 20}} << false << true << 1 << "62.25"
        << head +
               "\"vertical\" sections 4+19 copy_properties 0 property_sections 19 "
               "copy_regions 1 region_mode 1 percentile 62.25 copy_style 1";
    // The first row ends on cell 5 and the second starts on cell 6. They share no cell, so both
    // are sent; compare the refused pair 1-5 and 5-9 in refusals_data().
    QTest::newRow("adjacent rows do not intersect")
        << "Axis I" << Rows{{1, 5, 5, 3}, {6, 9, 2, 6}} << false << false << 1 << ""
        << head +
               "\"first axis\" sections 0+4+5+6+7+8 copy_properties 0 property_sections "
               "2+5+5 copy_regions 0 copy_style 1";
}

// Compares the whole command text, so a change in word order, spacing or number format fails here
// as well as a wrong cell.
void TestSectionMergeDialog::command() {
    QFETCH(QString, axis);
    QFETCH(Rows, rows);
    QFETCH(bool, copy_properties);
    QFETCH(bool, copy_regions);
    QFETCH(int, mode);
    QFETCH(QString, percentile);
    QFETCH(QString, expected);

    // Three different cell counts make a mixed-up axis show: a row up to cell 20 fits only along
    // K, and one up to cell 12 does not fit along I.
    make_grid("g", 10, 12, 20);
    auto* dialog = open_merge("g");
    set_new_name(dialog, "coarse");
    // The axis is chosen before typing because its cell count limits the from and to boxes. Typed
    // first on the 10 cells of I, a value of 20 would be cut to 10.
    choose_axis(dialog, axis);
    set_rows(dialog, rows);
    check_box(dialog, "copy_properties")->setChecked(copy_properties);
    check_box(dialog, "copy_regions")->setChecked(copy_regions);
    content(dialog)->findChild<QRadioButton*>(QString("region_mode_%1").arg(mode))->click();
    // An empty column means the field keeps its default. Otherwise the text goes to the field that
    // belongs to the mode: the number field for mode 1, the volume field for mode 2.
    if (!percentile.isEmpty())
        content(dialog)
            ->findChild<QLineEdit*>(mode == 1 ? "number_percentile" : "volume_percentile")
            ->setText(percentile);

    click(dialog, "Apply");
    const auto sent = commands_starting("orvane sgrid_merge_multiple_sections");
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(QString::fromStdString(sent.front()), expected);
    // Guards against a command that is sent but answered with a fatal message, and prints the
    // messages if there are any.
    QVERIFY2(texts_at(MessageLevel::Fatal).isEmpty(), message_dump().c_str());
}

// Each data row lists the messages of a single refused attempt. The fatal text says what kind of
// refusal it is; the error text, where there is one, names the rows concerned.
void TestSectionMergeDialog::refusals_data() {
    QTest::addColumn<bool>("select_grid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("axis");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("fatal");
    QTest::addColumn<QStringList>("errors");

    const QString intersection =
        "Section Editor intersection: Read message & please check your data\n";
    // Shared end of the messages about bad names. Blanks, semicolons and double quotes are refused
    // because the name goes into a command line where they separate words, commands and quoted
    // values.
    const QString token_tail =
        ": please type a name without blanks, \";\", double quotes or control characters\n";
    QTest::newRow("no grid") << false << "n"
                             << "Axis I" << Rows{{1, 4, 2, 1}}
                             << QStringList{"Please provide a sgrid to based the computation on\n"}
                             << QStringList{};
    QTest::newRow("no name") << true << ""
                             << "Axis I" << Rows{{1, 4, 2, 1}}
                             << QStringList{"Please provide a new sgrid name\n"} << QStringList{};
    QTest::newRow("name with a blank")
        << true << "my grid"
        << "Axis I" << Rows{{1, 4, 2, 1}}
        << QStringList{"The new sgrid name \"my grid\" contains a blank" + token_tail}
        << QStringList{};
    QTest::newRow("name with a semicolon")
        << true << "a;orvane"
        << "Axis I" << Rows{{1, 4, 2, 1}}
        << QStringList{"The new sgrid name \"a;orvane\" contains a \";\"" + token_tail}
        << QStringList{};
    QTest::newRow("name with a double quote")
        << true << "a\"b"
        << "Axis I" << Rows{{1, 4, 2, 1}}
        << QStringList{"The new sgrid name \"a\"b\" contains a double quote" + token_tail}
        << QStringList{};
    // Cell 5 belongs to both rows, and one shared cell is enough for a refusal. This wording, with
    // the direction in front, applies when the later row starts inside the earlier one.
    QTest::newRow("second row starts inside the first")
        << true << "n"
        << "Axis I" << Rows{{1, 5, 2, 1}, {5, 9, 2, 5}} << QStringList{intersection}
        << QStringList{
               "Direction first axis. Section Editor 1 from 1 to 5 intersects Section "
               "Editor 2 from 5 to 9\n"};
    // The second row starts at 1, before the first row, and ends at 5 inside it. This case has its
    // own wording, without the direction.
    QTest::newRow("second row covers the start of the first")
        << true << "n"
        << "Axis J" << Rows{{4, 8, 2, 4}, {1, 5, 2, 1}} << QStringList{intersection}
        << QStringList{"Section Editor 1 from 4 to 8 intersects Section Editor 2 from 1 to 5\n"};
    // Rows 1 and 3 share cells 2-3, and rows 2 and 3 share cells 10-11. Only the first pair is
    // reported. It is not a pair of neighbours, so every row has to be compared with all the
    // others.
    QTest::newRow("only the first overlapping pair")
        << true << "n"
        << "Axis K" << Rows{{1, 3, 2, 1}, {10, 12, 2, 10}, {2, 11, 2, 2}}
        << QStringList{intersection}
        << QStringList{
               "Direction vertical. Section Editor 1 from 1 to 3 intersects Section "
               "Editor 3 from 2 to 11\n"};
    // The units are cells 1-10 and 11-20 along K. Step 3 from cell 9 makes the group 9-11, which
    // crosses from unit 1 into unit 2; cell 12 is left over.
    QTest::newRow("group across two stratigraphic units")
        << true << "n" << "Axis K" << Rows{{9, 12, 3, 9}}
        << QStringList{"Section Editor Overlaps a Stratigraphic Unit: Read message & please "
                       "check your data\n"}
        << QStringList{"Section Editor 1 overlaps stratigraphic unit 1 and 2\n"};
}

// Tries Apply and then OK on the same input, and checks that both refuse it with the same messages
// and that the window survives.
void TestSectionMergeDialog::refusals() {
    QFETCH(bool, select_grid);
    QFETCH(QString, name);
    QFETCH(QString, axis);
    QFETCH(Rows, rows);
    QFETCH(QStringList, fatal);
    QFETCH(QStringList, errors);

    // Two units of 10 layers fill the 20 cells along K. They matter only to the data row that
    // merges across cell 10.
    make_grid("g", 12, 12, 20, {Orvane::LayerInfo("upper", 10), Orvane::LayerInfo("lower", 10)});
    auto* dialog = open_merge(select_grid ? "g" : "");
    set_new_name(dialog, name);
    choose_axis(dialog, axis);
    set_rows(dialog, rows);
    // Read back from the boxes rather than taken from the data row, so the comparison at the end
    // concerns what the window really showed before Apply.
    const std::vector<int> before = {cell_box(dialog, 0, 0)->value(),
                                     cell_box(dialog, 0, 1)->value()};

    click(dialog, "Apply");
    click(dialog, "OK");
    // Closing only schedules the deletion of the dialog. Running the pending deletions here makes
    // a window that OK closed really disappear before the checks below.
    flush_deletions();
    QVERIFY(commands_starting("orvane sgrid_merge_multiple_sections").empty());
    // The lists are doubled because Apply and OK each raise the full set once.
    QCOMPARE(texts_at(MessageLevel::Fatal), fatal + fatal);
    QCOMPARE(texts_at(MessageLevel::Error), errors + errors);
    // The window stays, as it was.
    QVERIFY(Orvane::XMQShell::find("SgridMergeSectionShell"));
    QCOMPARE(cell_box(dialog, 0, 0)->value(), before[0]);
    QCOMPARE(cell_box(dialog, 0, 1)->value(), before[1]);
}

// Shows what the reference cell means to the host: its position within the first group of the row
// is used in every group of that row.
void TestSectionMergeDialog::copied_property_values_data() {
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QList<float>>("values");  // of the new grid along I
    // The property holds each cell's 1-based I index.
    QTest::newRow("keep 2 of groups 1-3, 4-6, 7-9") << Rows{{1, 9, 3, 2}} << QList<float>{2, 5, 8};
    // Groups 1-3 and 4-6 keep their third cells, 3 and 6. Cells 7 and 8 don't fill a group and
    // cell 9 is outside the row, so all three pass through unmerged.
    QTest::newRow("keep 3, remainder left as it is")
        << Rows{{1, 8, 3, 3}} << QList<float>{3, 6, 7, 8, 9};
    // Each row has its own reference: step 2 keeping cell 2 gives 2 and 4, and the single group
    // 5-9 keeps cell 7.
    QTest::newRow("two rows") << Rows{{1, 4, 2, 2}, {5, 9, 5, 7}} << QList<float>{2, 4, 7};
}

void TestSectionMergeDialog::copied_property_values() {
    QFETCH(Rows, rows);
    QFETCH(QList<float>, values);
    Orvane::SGrid* grid = make_grid("g", 9, 2, 2);
    // The factors 1, 0, 0 and the constant 1 make the value i + 1 for i counted from 0, so a value
    // in the new grid tells directly which old cell it came from.
    add_linear_property(grid, "index", "porosity", 1, 0, 0, 1);
    auto* dialog = open_merge("g");
    set_new_name(dialog, "coarse");
    check_box(dialog, "copy_properties")->setChecked(true);
    set_rows(dialog, rows);
    click(dialog, "Apply");
    const std::vector<float> coarse =
        values_along(Orvane::DarezerLib::instance()->find_sgrid("coarse"), "index", 0);
    QVERIFY2(!coarse.empty(), message_dump().c_str());
    QCOMPARE(QList<float>(coarse.begin(), coarse.end()), values);
}

void TestSectionMergeDialog::emptied_percentile_field_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::newRow("number percentile emptied") << 1 << ""
                                               << "from original cell number percentile";
    QTest::newRow("volume percentile emptied") << 2 << ""
                                               << "from original cell volume percentile";
    // A lone minus sign is the start of a number but not a number, so it is refused just like an
    // empty field.
    QTest::newRow("volume percentile unfinished") << 2 << "-"
                                                  << "from original cell volume percentile";
}

// A percentile that can't be read stops Apply before any command is sent, and the message quotes
// the label of the mode in use.
void TestSectionMergeDialog::emptied_percentile_field() {
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QString, label);
    make_grid("g", 10, 10, 10);
    auto* dialog = open_merge("g");
    set_new_name(dialog, "n");
    set_rows(dialog, {{1, 4, 2, 1}});
    content(dialog)->findChild<QRadioButton*>(QString("region_mode_%1").arg(mode))->click();
    content(dialog)
        ->findChild<QLineEdit*>(mode == 1 ? "number_percentile" : "volume_percentile")
        ->setText(text);
    click(dialog, "Apply");
    QVERIFY(commands_starting("orvane sgrid_merge_multiple_sections").empty());
    QCOMPARE(texts_at(MessageLevel::Fatal),
             QStringList{"Please type a number in the percentile field of \"" + label + "\"\n"});
    // Without regions to copy the field is not read.
    check_box(dialog, "copy_regions")->setChecked(false);
    // The field still holds the bad text. That the command now goes out shows that the percentile
    // is read only when regions are copied.
    click(dialog, "Apply");
    QCOMPARE(int(commands_starting("orvane sgrid_merge_multiple_sections").size()), 1);
}

// The counterpart of the refused unit overlap: groups may touch the unit border as long as none
// crosses it.
void TestSectionMergeDialog::unit_groups_inside_units_pass() {
    make_grid("g", 12, 12, 20, {Orvane::LayerInfo("upper", 10), Orvane::LayerInfo("lower", 10)});
    auto* dialog = open_merge("g");
    set_new_name(dialog, "n");
    choose_axis(dialog, "Axis K");
    // Step 2 splits 9-12 into 9-10 and 11-12, which meet exactly at the border between cells 10
    // and 11. Step 4 splits 13-20 into 13-16 and 17-20, both within the lower unit.
    set_rows(dialog, {{9, 12, 2, 10}, {13, 20, 4, 13}});
    click(dialog, "Apply");
    const auto sent = commands_starting("orvane sgrid_merge_multiple_sections");
    QCOMPARE(int(sent.size()), 1);
    QVERIFY2(QString::fromStdString(sent.front())
                 .contains("direction \"vertical\" sections 8+9+10+11+12+15+16+19 "
                           "copy_properties 0 property_sections 9+9+12+12 "),
             sent.front().c_str());
    // The same groups along I ignore the units.
    choose_axis(dialog, "Axis I");
    qobject_cast<QPushButton*>(section_table(dialog)->cellWidget(1, 5))->click();
    set_rows(dialog, {{9, 12, 3, 9}});
    click(dialog, "Apply");
    QCOMPARE(int(commands_starting("orvane sgrid_merge_multiple_sections").size()), 2);
    QVERIFY2(texts_at(MessageLevel::Fatal).isEmpty(), message_dump().c_str());
}

// Painting follows the show_sections box: nothing is sent while it is off, each edit is sent while
// it is on, and switching it off clears the sections.
void TestSectionMergeDialog::painting_and_unpainting() {
    make_grid("g", 4, 4, 6);
    auto* dialog = open_merge("g");
    choose_axis(dialog, "Axis K");
    set_rows(dialog, {{4, 6, 3, 4}});
    QVERIFY(commands_starting(kPaintHead.toStdString()).empty());

    check_box(dialog, "show_sections")->setChecked(true);
    // Row 4-6 is one group, painted by its first and last cells, 3 and 5 counted from 0. With the
    // two triples for the unused axes 1 and 2 that makes the leading 4.
    QCOMPARE(last_command(), kPaintHead + "\" 4 3 1 3 3 1 5 1 0 0 2 0 0\" ;" + kPaintTail);

    // Every edit repaints: two rows, two groups each.
    set_rows(dialog, {{1, 2, 2, 1}, {3, 6, 2, 3}});
    // Row 1-2 gives the group 0, 1 and row 3-6 with step 2 gives 2, 3 and 4, 5. Six cell triples
    // and two for the other axes make the leading 8.
    QCOMPARE(last_command(),
             kPaintHead + "\" 8 3 1 0 3 1 1 3 1 2 3 1 3 3 1 4 3 1 5 1 0 0 2 0 0\" ;" + kPaintTail);

    check_box(dialog, "show_sections")->setChecked(false);
    QCOMPARE(last_command(), kUnpaint);
    // Edits no longer paint.
    const size_t count = commands().size();
    // A real change of value, from step 2 to 3, so the unchanged command count shows that painting
    // is off and not merely that nothing was edited.
    cell_box(dialog, 1, 2)->setValue(3);
    QCOMPARE(commands().size(), count);
}

// The rows must be refitted to the new axis before they are painted, otherwise the command would
// name cells that the axis doesn't have.
void TestSectionMergeDialog::axis_change_repaints_and_refits() {
    make_grid("g", 4, 5, 6);
    auto* dialog = open_merge("g");
    choose_axis(dialog, "Axis K");
    set_rows(dialog, {{4, 6, 3, 4}});
    check_box(dialog, "show_sections")->setChecked(true);

    choose_axis(dialog, "Axis I");
    // Four cells along I: the row becomes 3-4 and its step shrinks to 2.
    QCOMPARE(cell_box(dialog, 0, 0)->value(), 3);
    // Row 4-6 does not fit into 4 cells, so it moves to the last two, and a step of 3 can't exceed
    // the two cells that remain.
    QCOMPARE(cell_box(dialog, 0, 1)->value(), 4);
    QCOMPARE(cell_box(dialog, 0, 1)->maximum(), 4);
    QCOMPARE(cell_box(dialog, 0, 2)->value(), 2);
    QCOMPARE(last_command(), kPaintHead + "\" 4 1 1 2 1 1 3 2 0 0 3 0 0\" ;" + kPaintTail);

    choose_axis(dialog, "Axis J");
    // Row 3-4 fits into the 5 cells of J and stays where it is; only its limit grows. The painted
    // cells are therefore again 2 and 3, now on axis 2.
    QCOMPARE(cell_box(dialog, 0, 1)->maximum(), 5);
    QCOMPARE(last_command(), kPaintHead + "\" 4 2 1 2 2 1 3 1 0 0 3 0 0\" ;" + kPaintTail);
}

// The paint command has to name a grid's style, so without a grid nothing is sent and a warning is
// raised instead.
void TestSectionMergeDialog::painting_without_grid_warns() {
    auto* dialog = open_merge("");
    check_box(dialog, "show_sections")->setChecked(true);
    QVERIFY(commands().empty());
    QCOMPARE(texts_at(MessageLevel::Warning),
             QStringList{"Please provide a sgrid for painting the sections on\n"});
}

// Follows one window through a refused OK, two Applies, an OK that the host rejects and an OK that
// succeeds, then cancels a second window. The counts of merge commands add up over the whole test.
void TestSectionMergeDialog::ok_apply_cancel() {
    make_grid("g", 10, 10, 10);
    // QPointer turns null when the dialog is deleted, which lets the test ask whether the window
    // still exists without touching freed memory.
    QPointer<OQSGSectionMergeDialog> dialog = open_merge("g");
    check_box(dialog, "show_sections")->setChecked(true);

    // OK refused: the window stays and keeps its painting.
    click(dialog, "OK");
    flush_deletions();
    QVERIFY(dialog);
    QVERIFY(last_command() != kUnpaint);

    set_new_name(dialog, "coarse");
    click(dialog, "Apply");
    // Typed again because a successful Apply replaces the text with a proposed free name.
    set_new_name(dialog, "coarse2");
    click(dialog, "Apply");
    QCOMPARE(int(commands_starting("orvane sgrid_merge_multiple_sections").size()), 2);
    QVERIFY(dialog);

    // The host refuses a name in use: OK keeps the window and its painting.
    set_new_name(dialog, "coarse");
    click(dialog, "OK");
    flush_deletions();
    QVERIFY(dialog);
    // The count goes up to 3 although no grid was made: this refusal comes from the host after the
    // command was sent, unlike the first one.
    QCOMPARE(int(commands_starting("orvane sgrid_merge_multiple_sections").size()), 3);
    QVERIFY(last_command() != kUnpaint);

    set_new_name(dialog, "coarse3");
    click(dialog, "OK");
    QCOMPARE(int(commands_starting("orvane sgrid_merge_multiple_sections").size()), 4);
    QVERIFY(Orvane::DarezerLib::instance()->find_sgrid("coarse3"));
    // The un-paint is the last command, so it follows the merge. It must wait for the merge to
    // succeed, because a refused OK keeps the painting.
    QCOMPARE(last_command(), kUnpaint);
    flush_deletions();
    QVERIFY(!dialog);
    QVERIFY(!Orvane::XMQShell::find("SgridMergeSectionShell"));

    // Cancel un-paints and closes without a command.
    QPointer<OQSGSectionMergeDialog> other = open_merge("g");
    check_box(other, "show_sections")->setChecked(true);
    click(other, "Cancel");
    QCOMPARE(last_command(), kUnpaint);
    flush_deletions();
    QVERIFY(!other);
    QCOMPARE(int(commands_starting("orvane sgrid_merge_multiple_sections").size()), 4);
}

// Both section dialogs: after a grid is made the name field proposes a free name, so that OK
// after Apply makes a second grid and closes the window.
void TestSectionMergeDialog::apply_then_ok_makes_two_grids_data() {
    QTest::addColumn<bool>("merge");
    QTest::addColumn<QString>("verb");
    QTest::newRow("merge") << true << "orvane sgrid_merge_multiple_sections";
    QTest::newRow("subdivide") << false << "orvane sgrid_subdivide_multiple_sections";
}

// After n is made the field shows n_0. Without that proposal OK would send n again, be refused as
// a name in use, and leave the window open.
void TestSectionMergeDialog::apply_then_ok_makes_two_grids() {
    QFETCH(bool, merge);
    QFETCH(QString, verb);
    make_grid("g", 6, 6, 6);
    // The cast gives both branches of the conditional the common base type; pointers to two
    // sibling classes have no common type of their own.
    QPointer<OQSGSectionDialog> dialog =
        merge ? static_cast<OQSGSectionDialog*>(new OQSGSectionMergeDialog)
              : new OQSGSectionSubdivideDialog;
    open(dialog, "g");
    set_new_name(dialog, "n");
    click(dialog, "Apply");
    QVERIFY2(Orvane::DarezerLib::instance()->find_sgrid("n"), message_dump().c_str());
    QCOMPARE(dialog->new_name_edit()->text(), QString("n_0"));

    click(dialog, "OK");
    flush_deletions();
    QVERIFY2(Orvane::DarezerLib::instance()->find_sgrid("n_0"), message_dump().c_str());
    QVERIFY(!dialog);
    QCOMPARE(int(commands_starting(verb.toStdString()).size()), 2);
    QCOMPARE(texts_at(MessageLevel::Error), QStringList{});
    QCOMPARE(texts_at(MessageLevel::Fatal), QStringList{});
}

// From must stay below to, so a row covers at least two cells. The box being edited keeps its
// value and the other one gives way: from 7 pushes to up to 8, then to 7 pushes from down to 6.
void TestSectionMergeDialog::row_from_and_to_push_each_other() {
    make_grid("g", 10, 10, 10);
    auto* dialog = open_merge("g");
    OQSGSectionMergeEditor* row = dialog->manager()->get_sections(0);
    set_rows(dialog, {{3, 7, 2, 3}});
    cell_box(dialog, 0, 0)->setValue(7);
    QCOMPARE(row->from_section(), 7);
    QCOMPARE(row->to_section(), 8);
    cell_box(dialog, 0, 1)->setValue(7);
    QCOMPARE(row->from_section(), 6);
    QCOMPARE(row->to_section(), 7);
}

// The step ranges from 2 to the number of cells in the row, and the reference from the row's first
// to its last cell. Narrowing the row pulls values outside these ranges to the nearest limit.
void TestSectionMergeDialog::row_step_and_reference_follow_section() {
    make_grid("g", 12, 10, 10);
    auto* dialog = open_merge("g");
    OQSGSectionMergeEditor* row = dialog->manager()->get_sections(0);
    QSpinBox* step = cell_box(dialog, 0, 2);
    QSpinBox* ref = cell_box(dialog, 0, 3);

    // Types only from and to, so that the reference can be set by itself in the next line.
    set_rows(dialog, {{1, 12, 2, 10}}, false);
    ref->setValue(10);
    cell_box(dialog, 0, 0)->setValue(3);
    cell_box(dialog, 0, 1)->setValue(7);
    QCOMPARE(step->minimum(), 2);
    // Cells 3 to 7 are five cells, so the step may go up to 5. The reference, typed as 10, is
    // pulled down to 7.
    QCOMPARE(step->maximum(), 5);
    QCOMPARE(ref->minimum(), 3);
    QCOMPARE(ref->maximum(), 7);
    QCOMPARE(row->ref_section(), 7);

    cell_box(dialog, 0, 0)->setValue(1);
    ref->setValue(1);
    // The same from below: the reference stands on cell 1 and is pulled up to 3 when the row
    // starts there.
    cell_box(dialog, 0, 0)->setValue(3);
    QCOMPARE(row->ref_section(), 3);

    step->setValue(5);
    cell_box(dialog, 0, 1)->setValue(4);
    // Row 3-4 has two cells, so the step drops from 5 to 2, which is also its smallest value.
    // Reference 3 is still inside the row and stays.
    QCOMPARE(step->maximum(), 2);
    QCOMPARE(row->jump(), 2);
    QCOMPARE(row->ref_section(), 3);
}

// Calls the row's two limit methods directly, including values that must leave the row alone.
void TestSectionMergeDialog::row_update_max_and_set_min() {
    make_grid("g", 10, 10, 10);
    auto* dialog = open_merge("g");
    OQSGSectionMergeEditor* row = dialog->manager()->get_sections(0);
    set_rows(dialog, {{3, 7, 2, 3}});

    // A limit of 0 is ignored: the row keeps its maximum of 10 and its cells.
    row->update_max(0);
    QCOMPARE(row->allowed_max(), 10);
    QCOMPARE(row->to_section(), 7);

    // A row reaching beyond the new limit moves to its last two cells.
    row->update_max(6);
    QCOMPARE(row->allowed_max(), 6);
    // From can reach only the cell before the limit, 5 of 6, so that to always has a cell above
    // it.
    QCOMPARE(cell_box(dialog, 0, 0)->maximum(), 5);
    QCOMPARE(row->from_section(), 5);
    QCOMPARE(row->to_section(), 6);
    QCOMPARE(cell_box(dialog, 0, 3)->maximum(), 6);
    // A row inside the limit stays.
    cell_box(dialog, 0, 0)->setValue(3);
    row->update_max(6);
    QCOMPARE(row->from_section(), 3);
    QCOMPARE(row->to_section(), 6);

    row->set_min(0);
    QCOMPARE(row->from_section(), 3);
    // The argument is the last cell already taken, so from moves to the cell after it, 3 to 4. A
    // from that is already higher stays, as with 0 above.
    row->set_min(3);
    QCOMPARE(row->from_section(), 4);
    row->set_min(5);
    QCOMPARE(row->from_section(), 5);  // limited to to - 1
    QCOMPARE(row->to_section(), 6);
}

// Follows the rows by pointer as well as by number, to show that inserting and removing shifts the
// existing rows without recreating them.
void TestSectionMergeDialog::rows_added_and_removed() {
    make_grid("g", 20, 10, 10);
    auto* dialog = open_merge("g");
    OQSGMergeAxisEditorMngr* manager = dialog->manager();
    QTableWidget* table = section_table(dialog);
    // Written 1L because QCOMPARE needs both sides to have the same type.
    QCOMPARE(manager->number_of_sections(), 1L);
    QVERIFY(!manager->get_sections(0)->remove_button()->isEnabled());

    set_rows(dialog, {{2, 6, 2, 2}});
    qobject_cast<QPushButton*>(table->cellWidget(0, 4))->click();
    QCOMPARE(manager->number_of_sections(), 2L);
    QCOMPARE(table->rowCount(), 2);
    QVERIFY(manager->get_sections(0)->remove_button()->isEnabled());
    OQSGSectionMergeEditor* added = manager->get_sections(1);
    // The new row starts right after the row above it, which ends at cell 6, so adding a row
    // causes no intersection.
    QCOMPARE(added->from_section(), 7);
    QCOMPARE(added->allowed_max(), 20);
    QCOMPARE(cell_box(dialog, 1, 0)->value(), 7);

    // A row inserted in the middle goes below the row whose button was used.
    qobject_cast<QPushButton*>(table->cellWidget(0, 4))->click();
    QCOMPARE(manager->number_of_sections(), 3L);
    // The first added row has moved from index 1 to 2, so the newest row is now at index 1, and
    // that is the one removed next.
    QCOMPARE(manager->get_sections(2), added);

    qobject_cast<QPushButton*>(table->cellWidget(1, 5))->click();
    flush_deletions();
    QCOMPARE(manager->number_of_sections(), 2L);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(manager->get_sections(1), added);
    qobject_cast<QPushButton*>(table->cellWidget(1, 5))->click();
    flush_deletions();
    QCOMPARE(manager->number_of_sections(), 1L);
    QVERIFY(!manager->get_sections(0)->remove_button()->isEnabled());
    // The last row stays.
    manager->remove_section(manager->get_sections(0));
    QCOMPARE(manager->number_of_sections(), 1L);
    QCOMPARE(table->rowCount(), 1);
}

void TestSectionMergeDialog::rows_refit_to_grid_nodes() {
    make_grid("big", 30, 10, 10);
    make_grid("small", 4, 10, 10);
    auto* dialog = open_merge("big");
    set_rows(dialog, {{10, 20, 2, 10}, {25, 30, 3, 26}});
    // Choosing another grid in the selector refits the existing rows at once, without reopening
    // the window.
    dialog->grid_selector()->setCurrentText("small");
    for (int r = 0; r < 2; ++r) {
        // Both rows lie beyond the 4 cells and both land on 3-4. Each row is fitted by itself, so
        // refitting can make rows intersect; that is left to the check at Apply.
        QCOMPARE(cell_box(dialog, r, 0)->maximum(), 3);
        QCOMPARE(cell_box(dialog, r, 1)->maximum(), 4);
        QCOMPARE(cell_box(dialog, r, 0)->value(), 3);
        QCOMPARE(cell_box(dialog, r, 1)->value(), 4);
    }
    // Fewer than two nodes: nothing to fit.
    dialog->manager()->update_manual_frame(1);
    QCOMPARE(cell_box(dialog, 0, 1)->maximum(), 4);
}

// A row that fits the new grid keeps its cells; any other, like a fresh one, takes the last two
// cells. On an axis with one cell it shows 1-2, the smallest row there can be.
void TestSectionMergeDialog::row_refit_data() {
    QTest::addColumn<int>("from");  // typed on a grid of 30 cells; 0: a fresh row
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("cells");  // along I of the grid then chosen
    QTest::addColumn<int>("fitted_from");
    QTest::addColumn<int>("fitted_to");
    QTest::newRow("fresh row, 10 cells") << 0 << 0 << 10 << 9 << 10;
    QTest::newRow("fresh row, 2 cells") << 0 << 0 << 2 << 1 << 2;
    QTest::newRow("1-20 refitted to 4 cells") << 1 << 20 << 4 << 3 << 4;
    QTest::newRow("1-3 fits 4 cells and stays") << 1 << 3 << 4 << 1 << 3;
    // A merge needs two cells: the row never shows a cell 0.
    QTest::newRow("fresh row, 1 cell") << 0 << 0 << 1 << 1 << 2;
    QTest::newRow("10-20 refitted to 1 cell") << 10 << 20 << 1 << 1 << 2;
}

void TestSectionMergeDialog::row_refit() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, cells);
    QFETCH(int, fitted_from);
    QFETCH(int, fitted_to);
    make_grid("big", 30, 4, 4);
    make_grid("small", cells, 4, 4);
    // A fresh row needs no typing, so the dialog opens directly on the small grid. Otherwise the
    // row is typed on the big grid and then refitted by changing the selection.
    auto* dialog = open_merge(from > 0 ? "big" : "small");
    if (from > 0) {
        set_rows(dialog, {{from, to, 2, from}});
        dialog->grid_selector()->setCurrentText("small");
    }
    QCOMPARE(cell_box(dialog, 0, 0)->value(), fitted_from);
    QCOMPARE(cell_box(dialog, 0, 1)->value(), fitted_to);
    QCOMPARE(cell_box(dialog, 0, 0)->minimum(), 1);
    // The limit never falls below 2, even for a single cell, because to must be above from and
    // from is at least 1.
    QCOMPARE(cell_box(dialog, 0, 1)->maximum(), std::max(cells, 2));
}

// The row shows cells 1-2 even on such an axis, so the row fields alone can't prevent the merge;
// Apply and OK have to refuse it by the cell count.
void TestSectionMergeDialog::single_cell_axis_is_refused() {
    // As the 100 x 1 x 20 cells of a public deck.
    make_grid("g", 100, 1, 20);
    auto* dialog = open_merge("g");
    set_new_name(dialog, "n");
    choose_axis(dialog, "Axis J");
    click(dialog, "Apply");
    click(dialog, "OK");
    flush_deletions();
    QVERIFY(commands_starting("orvane sgrid_merge_multiple_sections").empty());
    const QString fatal = "Axis J of g has a single cell: there is nothing to merge along it.\n";
    QCOMPARE(texts_at(MessageLevel::Fatal), (QStringList{fatal, fatal}));
    QVERIFY(Orvane::XMQShell::find("SgridMergeSectionShell"));
    // The other axes merge.
    choose_axis(dialog, "Axis K");
    // The same window and the same name now succeed, so the two refusals left the dialog usable.
    click(dialog, "Apply");
    QVERIFY2(Orvane::DarezerLib::instance()->find_sgrid("n"), message_dump().c_str());
}

// Calls init() on a dialog that never went through open(), so its grid selector is still nil. It
// must report one internal message and return rather than use the pointer.
void TestSectionMergeDialog::init_without_widgets_reports_internal_error() {
    make_grid("g", 4, 4, 4);
    OQSGSectionMergeDialog dialog;
    Orvane::ICommandStub stub{{"sgrid", "g"}};
    dialog.init(&stub);
    QCOMPARE(int(messages().size()), 1);
    const Orvane::Message& m = messages().front();
    QCOMPARE(m.level, MessageLevel::Internal);
    QCOMPARE(QString::fromStdString(m.text), QString("Pointer is nil: gridSelector_\n"));
    QCOMPARE(QString::fromStdString(m.source), QString("xmsgresize"));
    QCOMPARE(m.line, 624);
}

void TestSectionMergeDialog::init_ignores_unknown_and_non_grid_names() {
    make_grid("g", 4, 4, 4);
    Orvane::DarezerLib::instance()->add(std::make_unique<Well>("w1"));
    // One name belongs to an object that isn't a grid, the other to no object at all. Both leave
    // the selector empty and get_sgrid() null, as if no grid had been named.
    for (const char* name : {"w1", "nothing"}) {
        auto* dialog = open_merge(name);
        QCOMPARE(dialog->grid_selector()->currentText(), QString());
        QVERIFY(!dialog->get_sgrid());
    }
    auto* dialog = open_merge("g");
    QCOMPARE(dialog->grid_selector()->currentText(), QString("g"));
    QCOMPARE(dialog->get_sgrid(), Orvane::DarezerLib::instance()->find_sgrid("g"));
}

// check() stops at the first thing missing, and the name comes before the grid: with neither
// given, only the name is asked for.
void TestSectionMergeDialog::common_check_messages() {
    make_grid("g", 4, 4, 4);
    auto* dialog = open_merge("");
    QVERIFY(!dialog->check());
    set_new_name(dialog, "n");
    QVERIFY(!dialog->check());
    dialog->grid_selector()->setCurrentText("g");
    QVERIFY(dialog->check());
    // Removes the grid behind the open window. check() has to notice that and give the same
    // message as if no grid had been chosen.
    Orvane::DarezerLib::instance()->remove("g");
    // The selector forgets a removed grid; a stale pointer must not be trusted either.
    QVERIFY(!dialog->check());
    QCOMPARE(texts_at(MessageLevel::Fatal),
             (QStringList{"Please provide a new sgrid name\n",
                          "Please provide a sgrid to based the computation on\n",
                          "Please provide a sgrid to based the computation on\n"}));
    QVERIFY(!dialog->get_sgrid());
}

void TestSectionMergeDialog::new_name_proposal() {
    make_grid("g", 4, 4, 4);
    make_grid("g_0", 4, 4, 4);
    auto* dialog = open_merge("g");
    QLineEdit* edit = dialog->new_name_edit();
    edit->setText("typed");
    // Called by name through the meta-object system. Both g and g_0 are taken, so the first free
    // suffix is 1, and it replaces the typed text.
    QMetaObject::invokeMethod(dialog, "setNewGridName", Q_ARG(QString, "g"));
    QCOMPARE(edit->text(), QString("g_1"));
    QCOMPARE(dialog->new_grid_name(), QString("g_1"));
    edit->setText("typed");
    QMetaObject::invokeMethod(dialog, "setNewGridName", Q_ARG(QString, "free"));
    // A free name is remembered as it is, but the field keeps what was typed. new_grid_name() and
    // the text of the field can therefore differ.
    QCOMPARE(edit->text(), QString("typed"));
    QCOMPARE(dialog->new_grid_name(), QString("free"));
}

void TestSectionMergeDialog::defaults() {
    make_grid("g", 10, 6, 4);
    auto* dialog = open_merge("g");
    QCOMPARE(dialog->new_name_edit()->text(), QString());
    QCOMPARE(content(dialog)->findChild<QComboBox*>("axis_box")->currentText(), QString("Axis I"));
    QVERIFY(!check_box(dialog, "copy_properties")->isChecked());
    QVERIFY(check_box(dialog, "copy_regions")->isChecked());
    QVERIFY(!check_box(dialog, "show_sections")->isChecked());
    QVERIFY(content(dialog)->findChild<QRadioButton*>("region_mode_1")->isChecked());
    for (const char* field : {"number_percentile", "volume_percentile"})
        QCOMPARE(content(dialog)->findChild<QLineEdit*>(field)->text(), QString("50"));
    // One row on the last two cells of I, step 2, keeping its first cell; it cannot be deleted.
    QCOMPARE(dialog->manager()->number_of_sections(), 1L);
    const QList<int> row{cell_box(dialog, 0, 0)->value(), cell_box(dialog, 0, 1)->value(),
                         cell_box(dialog, 0, 2)->value(), cell_box(dialog, 0, 3)->value()};
    // From, to, step and reference in one list, so that a failure concerns the row as a whole.
    QCOMPARE(row, (QList<int>{9, 10, 2, 9}));
    QVERIFY(!dialog->manager()->get_sections(0)->remove_button()->isEnabled());
}

void TestSectionMergeDialog::region_mode_rules_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("number");  // enabled fields
    QTest::addColumn<bool>("volume");
    QTest::newRow("all original cells") << 0 << false << false;
    QTest::newRow("cell number percentile") << 1 << true << false;
    QTest::newRow("cell volume percentile") << 2 << false << true;
}

// Each percentile field is enabled only in its own mode and while regions are copied. Switching
// copy_regions off and on must bring back the chosen mode's state, not enable both fields.
void TestSectionMergeDialog::region_mode_rules() {
    QFETCH(int, mode);
    QFETCH(bool, number);
    QFETCH(bool, volume);
    auto* dialog = open_merge("");
    auto* radio = content(dialog)->findChild<QRadioButton*>(QString("region_mode_%1").arg(mode));
    QTest::mouseClick(radio, Qt::LeftButton);
    QWidget* number_field = content(dialog)->findChild<QLineEdit*>("number_percentile");
    QWidget* volume_field = content(dialog)->findChild<QLineEdit*>("volume_percentile");
    QCOMPARE(number_field->isEnabled(), number);
    QCOMPARE(volume_field->isEnabled(), volume);
    // Without regions to copy the whole group is off; back on, the mode's rule holds again.
    check_box(dialog, "copy_regions")->setChecked(false);
    QVERIFY(!radio->isEnabled());
    QVERIFY(!number_field->isEnabled() && !volume_field->isEnabled());
    check_box(dialog, "copy_regions")->setChecked(true);
    QVERIFY(radio->isEnabled());
    QCOMPARE(number_field->isEnabled(), number);
    QCOMPARE(volume_field->isEnabled(), volume);
}

void TestSectionMergeDialog::help_topic() {
    auto* dialog = open_merge("");
    click(dialog, "Help");
    QCOMPARE(
        Orvane::XMHelpManager::instance()->topics(),
        std::vector<std::string>{"help:user-doc/sgrid_new.html#OQSGSectionMerge;winhelp:Orvane"});
}

// Opening the extra area may enlarge the window; closing it must bring back the size from before
// it was opened, even if the user resized the window in between.
void TestSectionMergeDialog::advanced_area_restores_size() {
    auto* dialog = open_merge("");
    QWidget* window = content(dialog);
    auto* extra = new QWidget();
    extra->setMinimumSize(300, 200);
    dialog->build_extension(window, qobject_cast<QVBoxLayout*>(window->layout()));
    dialog->add_widget_to_extension(extra);
    // Tests isHidden() because isVisible() is false for any widget whose window hasn't been shown
    // yet and would prove nothing here.
    QCOMPARE(extra->parentWidget()->isHidden(), true);
    window->show();
    window->resize(500, 700);
    // Read back after resizing, since the layout's minimum size may not allow exactly 500 x 700.
    const QSize before = window->size();

    button(dialog, "Advanced")->click();
    QVERIFY(extra->isVisible());
    window->resize(900, 1200);
    button(dialog, "Advanced")->click();
    QVERIFY(!extra->isVisible());
    QCOMPARE(window->size(), before);
}

// Three names for each axis must agree: the label in the window, the direction word in the merge
// command and the number in the paint command.
void TestSectionMergeDialog::axis_labels_map_to_directions() {
    auto* dialog = open_merge("");
    OQSGMergeAxisEditorMngr* manager = dialog->manager();
    const struct {
        const char* label;
        const char* direction;
        int axis;
    } cases[] = {
        {"Axis J", "second axis", 2}, {"Axis K", "vertical", 3}, {"Axis I", "first axis", 1}};
    for (const auto& c : cases) {
        manager->set_axis(c.label);
        QCOMPARE(QString::fromStdString(manager->get_axis_direction()), QString(c.direction));
        QCOMPARE(manager->axis(), c.axis);
    }
    // A label that matches no axis gives the direction "first axis", and the problem is reported
    // as two separate error messages.
    manager->set_axis("Axis Z");
    QCOMPARE(QString::fromStdString(manager->get_axis_direction()), QString("first axis"));
    QCOMPARE(texts_at(MessageLevel::Error),
             (QStringList{"Internal error: could not determined axis...\n",
                          "Please report the problem\n"}));
}
