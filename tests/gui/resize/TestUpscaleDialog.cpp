/*
 * Drives the upscaling dialog through its widgets and compares what it sends to the host, and what
 * the host then holds, with exact expected values. Rows typed per axis become merge commands that
 * run in the order I, J, K, each reading the grid the previous one made; temporaries are destroyed
 * at the end, after a failure too. Refused input must send no merge or destroy command and leave
 * the window open. The command log, message log and object registry are shared through the host
 * and reset around each data row, so counts and "last command" checks depend on what the same test
 * did before.
 */
#include "TestUpscaleDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "DarezerLib.h"
#include "HostFixture.h"
#include "OQDoubleLineEdit.h"
#include "OQMultiComboBox.h"
#include "OQSGMergeAxisFullEditorMngr.h"
#include "OQSGUpscaleDialog.h"
#include "ResizeDriver.h"
#include "SGrid.h"
#include "SGridUpgriddingActivityData.h"
#include "SectionDialogDriver.h"
#include "TestGrids.h"
#include "XMHelpManager.h"
#include "XMQShell.h"

using namespace Durvex;
using namespace Durvex::Test;
using Orvane::LayerInfo;
using Orvane::MessageLevel;

// Lets the row type travel through the test tables as a QVariant. The macro has to stand outside
// any namespace and name the type in full.
Q_DECLARE_METATYPE(Durvex::Test::MergeRow)

namespace {

QCheckBox* check_box(OQSGSectionDialog* dialog, const char* name) {
    return content(dialog)->findChild<QCheckBox*>(name);
}

// Needs at least one command in the log, since back() on an empty list is undefined.
QString last_command() {
    return QString::fromStdString(Test::commands().back());
}

// The merge and destroy commands, in order.
QStringList grid_commands() {
    QStringList out;
    for (const std::string& c : Test::commands())
        if (c.rfind("orvane sgrid_merge", 0) == 0 || c.rfind("orvane destroy", 0) == 0)
            out << QString::fromStdString(c);
    return out;
}

// Builds the text of one expected merge command. "sections" holds the first and last cell of each
// group, counted from 0 and joined by plus signs; "kept" holds one cell per group. Groups 1-3 and
// 4-6 thus read "0+2+3+5".
QString merge(const QString& name, const QString& source, const QString& direction,
              const QString& sections, const QString& kept, const QString& tail) {
    return "orvane sgrid_merge_multiple_sections name " + name + " sgrid " + source +
           " direction \"" + direction + "\" sections " + sections + " copy_properties 0" +
           " property_sections " + kept + " properties all_properties" + tail;
}

// The options of a dialog whose attribute settings were not touched. A change of a default has to
// be followed here.
const QString kDefaultTail =
    " copy_fb_regions 1 copy_regions 1 regions all_regions region_mode 1 percentile 50 copy_style "
    "1 "
    "model_info 0";
// Starts with a semicolon because painting is sent as one string of several commands.
const QString kPaintTail = ";orvane on Style g update ;orvane update all cameras";

// Makes a grid named `name` as soon as an object named `trigger` appears, as another user of
// the host would.
class NameTaker : public Orvane::RegistryObserver {
  public:
    // Listens to the registry from construction to destruction, so the object has to live as long
    // as the chain it disturbs.
    NameTaker(std::string trigger, std::string name)
        : trigger_(std::move(trigger)), name_(std::move(name)) {
        Orvane::DarezerLib::instance()->add_observer(this);
    }
    // Leaves the registry before the object goes away, so that no dangling pointer stays in the
    // observer list.
    ~NameTaker() override { Orvane::DarezerLib::instance()->remove_observer(this); }
    // A copy would not be registered itself, yet its destructor would still ask for removal, so
    // copying is ruled out.
    NameTaker(const NameTaker&) = delete;
    NameTaker& operator=(const NameTaker&) = delete;

    // Making the grid changes the registry while it is announcing an object. The new name must
    // differ from the trigger, or the notification for the new grid could start the next one
    // without end.
    void object_added(Orvane::GObj* object) override {
        if (object->name() == trigger_) make_grid(name_, 2, 2, 2);
    }
    void object_removed(const std::string&) override {}
    void object_changed(Orvane::GObj*) override {}

  private:
    std::string trigger_, name_;
};

}  // namespace

void TestUpscaleDialog::initTestCase() {
    register_grid_commands();
}

void TestUpscaleDialog::init() {
    reset_host();
}

void TestUpscaleDialog::cleanup() {
    close_all_windows();
    reset_host();
}

// Checks the state of an untouched dialog, then how the widgets depend on each other: the property
// column on "Copy properties", the rows and counts on the axis switch, and the percentile fields
// on the region mode.
void TestUpscaleDialog::fresh_tabs_and_switches() {
    make_grid("g", 10, 8, 6);
    auto* dialog = open_upscale("g");
    const QStringList headers{"From cell", "To cell", "With step", "Property section to keep",
                              "",          ""};
    for (int a = 0; a < 3; ++a) {
        OQSGMergeAxisFullEditorMngr* manager = dialog->manager(a);
        QTableWidget* table = manager->table();
        // Each axis starts with one row although it is switched off. The L suffix matters because
        // QCOMPARE wants both sides to have the same type.
        QCOMPARE(manager->number_of_sections(), 1L);
        QVERIFY(!manager->is_enabled());
        // The switch disables the widget around the table, so the table's parent is the one to
        // ask.
        QVERIFY(!table->parentWidget()->isEnabled());
        QCOMPARE(manager->enable_check()->text(),
                 QString("Enabled/Disabled Axis ") + QChar("IJK"[a]));
        QStringList shown;
        for (int c = 0; c < table->columnCount(); ++c)
            shown << table->horizontalHeaderItem(c)->text();
        QCOMPARE(shown, headers);
        // "Copy properties" is off: no property section to keep.
        QVERIFY(table->isColumnHidden(3));
    }
    // The axes in their order: I first.
    QCOMPARE(content(dialog)->findChild<QTabWidget*>("AxisTabWidget")->currentIndex(), 0);

    check_box(dialog, "copy_properties")->setChecked(true);
    for (int a = 0; a < 3; ++a) QVERIFY(!dialog->manager(a)->table()->isColumnHidden(3));
    QVERIFY(content(dialog)->findChild<Orvane::OQMultiComboBox*>("properties")->isEnabled());
    check_box(dialog, "copy_properties")->setChecked(false);
    QVERIFY(dialog->manager(1)->table()->isColumnHidden(3));
    QVERIFY(!content(dialog)->findChild<Orvane::OQMultiComboBox*>("properties")->isEnabled());

    // Switching keeps the rows and recounts at once.
    set_merge_rows(dialog, 0, {{1, 4, 2, 0}, {5, 10, 3, 0}});
    // Cells 1-4 by 2 and 5-10 by 3 give 2 + 2 = 4 along I, and 4 x 8 x 6 = 192. Setting rows has
    // also switched the axis on, as no other line does so.
    QCOMPARE(plain_cell_counts(dialog, true), (QStringList{"4", "8", "6", "192"}));
    // Several rounds, to show that the rows survive being switched off repeatedly and not just
    // once.
    for (int n = 0; n < 3; ++n) {
        dialog->manager(0)->enable_check()->setChecked(false);
        QCOMPARE(plain_cell_counts(dialog, true), (QStringList{"10", "8", "6", "480"}));
        QVERIFY(!dialog->manager(0)->table()->parentWidget()->isEnabled());
        dialog->manager(0)->enable_check()->setChecked(true);
        QCOMPARE(plain_cell_counts(dialog, true), (QStringList{"4", "8", "6", "192"}));
    }
    QCOMPARE(dialog->manager(0)->number_of_sections(), 2L);

    // Region modes follow "Copy regions"; the percentile fields follow the mode.
    auto* number = content(dialog)->findChild<Orvane::OQDoubleLineEdit*>("number_percentile");
    auto* volume = content(dialog)->findChild<Orvane::OQDoubleLineEdit*>("volume_percentile");
    // The number percentile is the mode a fresh dialog starts with.
    QVERIFY(number->isEnabled() && !volume->isEnabled());
    QTest::mouseClick(content(dialog)->findChild<QRadioButton*>("region_mode_2"), Qt::LeftButton);
    QVERIFY(!number->isEnabled() && volume->isEnabled());
    check_box(dialog, "copy_regions")->setChecked(false);
    // The fields' parent is disabled as a whole, so the region mode that was chosen no longer
    // matters.
    QVERIFY(!number->parentWidget()->isEnabled());
    QVERIFY(!content(dialog)->findChild<Orvane::OQMultiComboBox*>("regions")->isEnabled());
}

// Rows read from, to, step and kept cell, counted from 1, while the commands count from 0. An axis
// with no rows stays switched off. The kept cell is sent as typed minus one and repeated for each
// group: 2 for two groups becomes "1+1".
void TestUpscaleDialog::commands_data() {
    QTest::addColumn<MergeRows>("i_rows");
    QTest::addColumn<MergeRows>("j_rows");
    QTest::addColumn<MergeRows>("k_rows");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("cells");

    QTest::newRow("K only: straight to the new grid")
        << MergeRows{} << MergeRows{} << MergeRows{{1, 4, 2, 1}}
        << QStringList{merge("G", "g", "vertical", "0+1+2+3", "0+0", kDefaultTail)}
        << QList<int>{10, 8, 4};
    // On I, 1-8 by 3 makes groups 1-3, 4-6 and 7-8, sent as 0+2+3+5+6+7; with cells 9 and 10 that
    // leaves 5. J gives 8 / 2 = 4. K merges layers 3-6 and keeps 1 and 2, which leaves 3. Each
    // command reads the previous temporary.
    QTest::newRow("I, J and K: two temporaries, destroyed in order")
        << MergeRows{{1, 8, 3, 1}} << MergeRows{{1, 8, 2, 1}} << MergeRows{{3, 6, 4, 5}}
        << QStringList{merge("_tmpobj_G_up1", "g", "first axis", "0+2+3+5+6+7", "0+0+0",
                             kDefaultTail),
                       merge("_tmpobj_G_up2", "_tmpobj_G_up1", "second axis", "0+1+2+3+4+5+6+7",
                             "0+0+0+0", kDefaultTail),
                       merge("G", "_tmpobj_G_up2", "vertical", "2+5", "4", kDefaultTail),
                       "orvane destroy objects _tmpobj_G_up1",
                       "orvane destroy objects _tmpobj_G_up2"}
        << QList<int>{5, 4, 3};
    // The numbering of temporaries starts at 1 for the first enabled axis, here J. J groups 1-3
    // and 4-6 and keeps cells 7 and 8, which gives 4.
    QTest::newRow("J and K: the temporary counts enabled axes only")
        << MergeRows{} << MergeRows{{1, 7, 3, 2}} << MergeRows{{1, 2, 2, 1}}
        << QStringList{merge("_tmpobj_G_up1", "g", "second axis", "0+2+3+5", "1+1", kDefaultTail),
                       merge("G", "_tmpobj_G_up1", "vertical", "0+1", "0", kDefaultTail),
                       "orvane destroy objects _tmpobj_G_up1"}
        << QList<int>{10, 4, 5};
    QTest::newRow("single remaining cell stays, two rows on I")
        << MergeRows{{1, 7, 3, 4}, {9, 10, 2, 10}} << MergeRows{} << MergeRows{}
        << QStringList{merge("G", "g", "first axis", "0+2+3+5+8+9", "3+3+9", kDefaultTail)}
        << QList<int>{5, 8, 6};
}

// Runs one row of the table with Apply, which leaves the window open so that its counts can be
// read afterwards. Commands are compared first, then the messages, the objects left in the host
// and the grid itself.
void TestUpscaleDialog::commands() {
    QFETCH(MergeRows, i_rows);
    QFETCH(MergeRows, j_rows);
    QFETCH(MergeRows, k_rows);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, cells);

    make_grid("g", 10, 8, 6);
    auto* dialog = open_upscale("g");
    set_new_name(dialog, "G");
    // Pointers to the three fetched lists let the loop use the axis number as an index: 0 for I, 1
    // for J, 2 for K.
    const MergeRows* rows[3] = {&i_rows, &j_rows, &k_rows};
    for (int a = 0; a < 3; ++a)
        if (!rows[a]->isEmpty()) set_merge_rows(dialog, a, *rows[a]);
    click(dialog, "Apply");

    QCOMPARE(grid_commands(), expected);
    QVERIFY2(texts_at(MessageLevel::Error).isEmpty(), message_dump().c_str());
    QVERIFY2(texts_at(MessageLevel::Fatal).isEmpty(), message_dump().c_str());
    // The host built the grid; no temporary is left.
    QCOMPARE(object_names(), (QStringList{"G", "g"}));
    Orvane::SGrid* grid = Orvane::DarezerLib::instance()->find_sgrid("G");
    QCOMPARE((QList<int>{grid->cells(0), grid->cells(1), grid->cells(2)}), cells);
    // The counts the dialog predicts have to agree with the grid that the host really built.
    QCOMPARE(
        plain_cell_counts(dialog, true),
        (QStringList{QString::number(cells[0]), QString::number(cells[1]),
                     QString::number(cells[2]), QString::number(cells[0] * cells[1] * cells[2])}));
}

// A group of one cell is the cell itself. On ten cells, 1-8 by 3 gives groups of 3, 3 and 2 plus
// cells 9 and 10, so 5; 1-7 by 3 gives two groups, the single cell 7 and three untouched cells, so
// 6.
void TestUpscaleDialog::cell_counts_data() {
    QTest::addColumn<MergeRows>("rows");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("new_i");
    QTest::newRow("length a multiple of the step") << MergeRows{{1, 8, 2, 0}} << true << 6;
    QTest::newRow("trailing group of two") << MergeRows{{1, 8, 3, 0}} << true << 5;
    QTest::newRow("single remaining cell counts as one") << MergeRows{{1, 7, 3, 0}} << true << 6;
    QTest::newRow("two rows") << MergeRows{{1, 4, 2, 0}, {5, 10, 3, 0}} << true << 4;
    QTest::newRow("switched-off axis") << MergeRows{{1, 10, 5, 0}} << false << 10;
}

void TestUpscaleDialog::cell_counts() {
    QFETCH(MergeRows, rows);
    QFETCH(bool, enabled);
    QFETCH(int, new_i);

    make_grid("g", 10, 8, 6);
    auto* dialog = open_upscale("g");
    set_merge_rows(dialog, 0, rows);
    // Comes after the rows, because setting them switches the axis on.
    dialog->manager(0)->enable_check()->setChecked(enabled);
    // The counts of the old grid, with their markup, which must not change with the rows. The
    // Test:: prefix is needed because this class has a slot of the same name that would be found
    // first.
    QCOMPARE(Test::cell_counts(dialog, false),
             (QStringList{"<b><font color=\"#0000ff\">10</font></b>",
                          "<b><font color=\"#0000ff\">8</font></b>",
                          "<b><font color=\"#0000ff\">6</font></b>",
                          "<b><font color=\"#0000ff\">480</font></b>"}));
    QCOMPARE(plain_cell_counts(dialog, true),
             (QStringList{QString::number(new_i), "8", "6", QString::number(new_i * 48)}));
}

// The kept cell sets a place within its group that is applied to the other groups of the same row.
// For 1-8 by 3, keeping 7 means the first place, as 7 opens the group 7-8, so the result is 1, 4,
// 7 and the lone 9. Keeping 3 means the third place; the group 7-8 has none and gives its last
// cell, 8.
void TestUpscaleDialog::copied_properties_data() {
    QTest::addColumn<MergeRows>("rows");
    QTest::addColumn<QList<float>>("values");  // of the coarse grid along I
    // The fine property holds each cell's 1-based I index.
    QTest::newRow("keep 2 of groups 1-3, 4-6, 7-9")
        << MergeRows{{1, 9, 3, 2}} << QList<float>{2, 5, 8};
    QTest::newRow("keep 3, the short trailing group its last cell")
        << MergeRows{{1, 8, 3, 3}} << QList<float>{3, 6, 8, 9};
    QTest::newRow("keep 7, inside the trailing group")
        << MergeRows{{1, 8, 3, 7}} << QList<float>{1, 4, 7, 9};
    // Each row has a place of its own: the second of two gives 2 and 4, and cell 9 is the fifth of
    // the group 5-9.
    QTest::newRow("two rows, each its own place")
        << MergeRows{{1, 4, 2, 2}, {5, 9, 5, 9}} << QList<float>{2, 4, 9};
}

void TestUpscaleDialog::copied_properties() {
    QFETCH(MergeRows, rows);
    QFETCH(QList<float>, values);
    Orvane::SGrid* fine = make_grid("g", 9, 2, 2);
    add_linear_property(fine, "index", "porosity", 1, 0, 0, 1);
    auto* dialog = open_upscale("g");
    set_new_name(dialog, "G");
    // The option is off in a fresh dialog, so the property would not be carried over without this
    // tick.
    check_box(dialog, "copy_properties")->setChecked(true);
    set_merge_rows(dialog, 0, rows);
    click(dialog, "Apply");
    const std::vector<float> coarse =
        values_along(Orvane::DarezerLib::instance()->find_sgrid("G"), "index", 0);
    // Checked first so that a run that yields no values shows the host's messages and not just two
    // unequal lists.
    QVERIFY2(!coarse.empty(), message_dump().c_str());
    QCOMPARE(QList<float>(coarse.begin(), coarse.end()), values);
}

// The volume percentile is the field in use once its mode is selected. Emptying it has to stop the
// run before a command is sent, and OK must then not close the window.
void TestUpscaleDialog::emptied_percentile_field() {
    make_grid("g", 10, 8, 6);
    auto* dialog = open_upscale("g");
    set_new_name(dialog, "G");
    set_merge_rows(dialog, 0, {{1, 4, 2, 1}});
    content(dialog)->findChild<QRadioButton*>("region_mode_2")->click();
    content(dialog)->findChild<QLineEdit*>("volume_percentile")->clear();
    click(dialog, "OK");
    flush_deletions();
    QCOMPARE(grid_commands(), QStringList{});
    QCOMPARE(texts_at(MessageLevel::Fatal),
             QStringList{"Please type a number in the percentile field of \"from original cell "
                         "volume percentile\"\n"});
    QVERIFY(Orvane::XMQShell::find("SgridUpscaleShell"));
}

// An axis of one cell can be switched on, but the run is refused. The counts are still shown
// without treating the missing second cell as mergeable.
void TestUpscaleDialog::single_cell_axis() {
    // As the 100 x 1 x 20 cells of a public deck.
    make_grid("g", 100, 1, 20);
    auto* dialog = open_upscale("g");
    set_new_name(dialog, "G");
    // Only the switches are used here, not set_merge_rows(), so both axes work with the row the
    // dialog provides by itself.
    dialog->manager(1)->enable_check()->setChecked(true);
    dialog->manager(2)->enable_check()->setChecked(true);
    QTableWidget* table = dialog->manager(1)->table();
    const auto box = [&](int column) {
        return table->cellWidget(0, column)->findChild<QSpinBox*>();
    };
    // The provided row spans cells 1 to 2 even though J has one cell, so its end lies outside the
    // grid. The counts and the checks have to cope with that.
    QCOMPARE(box(0)->value(), 1);
    QCOMPARE(box(1)->value(), 2);
    // J keeps its one cell; K merges its last two layers.
    QCOMPARE(plain_cell_counts(dialog, true), (QStringList{"100", "1", "19", "1900"}));

    click(dialog, "Apply");
    click(dialog, "OK");
    flush_deletions();
    QCOMPARE(grid_commands(), QStringList{});
    const QString fatal = "Axis J of g has a single cell: there is nothing to merge along it.\n";
    // One message for each click. K alone would be a valid merge, yet the single-cell J axis stops
    // the whole run.
    QCOMPARE(texts_at(MessageLevel::Fatal), (QStringList{fatal, fatal}));
    QVERIFY(Orvane::XMQShell::find("SgridUpscaleShell"));
}

// Compares the activity stored on the new grid with the rows that were typed, then runs the dialog
// a second time under the name it proposes.
void TestUpscaleDialog::activity_record_and_next_name() {
    make_grid("g", 10, 8, 6);
    auto* dialog = open_upscale("g");
    set_new_name(dialog, "G");
    set_merge_rows(dialog, 0, {{1, 8, 3, 0}, {9, 10, 2, 0}});
    // Overlapping rows on a switched-off axis are neither checked nor recorded.
    set_merge_rows(dialog, 1, {{1, 4, 2, 0}, {3, 6, 2, 0}});
    // Setting the rows has switched J on, so it is switched off again here.
    dialog->manager(1)->enable_check()->setChecked(false);
    set_merge_rows(dialog, 2, {{3, 6, 4, 0}});
    click(dialog, "Apply");
    QVERIFY2(texts_at(MessageLevel::Error).isEmpty(), message_dump().c_str());

    Orvane::SGrid* grid = Orvane::DarezerLib::instance()->find_sgrid("G");
    QVERIFY(grid);
    // One record for the whole chain, although two axes ran and went through a temporary.
    QCOMPARE(int(grid->activities().size()), 1);
    auto* activity = dynamic_cast<Orvane::SGridUpgriddingActivityData*>(grid->activities()[0]);
    QVERIFY(activity);
    QCOMPARE(activity->source_name(), std::string("g"));
    using M = Orvane::GridCoarseningData::Modification;
    // The record keeps the rows as typed: first cell, last cell and step, counted from 1, not
    // split up into groups.
    QCOMPARE(activity->data().get_modifications(0), (std::vector<M>{{1, 8, 3}, {9, 10, 2}}));
    QVERIFY(activity->data().get_modifications(1).empty());
    QCOMPARE(activity->data().get_modifications(2), (std::vector<M>{{3, 6, 4}}));
    // Groups 1-3, 4-6, 7-8 and 9-10 make 4 cells along I. J keeps its 8 because its rows were
    // switched off.
    QCOMPARE(grid->cells(0), 4);
    QCOMPARE(grid->cells(1), 8);

    // The name field proposes a free name; a second Apply makes a second grid.
    QCOMPARE(dialog->new_name_edit()->text(), QString("G_0"));
    // The field is not touched before this click, so the proposal itself serves as the name. The
    // next one adds "_0" to it and does not count up, hence "G_0_0".
    click(dialog, "Apply");
    QVERIFY(Orvane::DarezerLib::instance()->find_sgrid("G_0"));
    QCOMPARE(dialog->new_name_edit()->text(), QString("G_0_0"));
}

// Each row spoils one input and leaves the others valid, so the expected message can come only
// from that input. The fatal text is the summary, and the errors column holds the detail where
// there is any.
void TestUpscaleDialog::refusals_data() {
    QTest::addColumn<bool>("select_grid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<MergeRows>("i_rows");
    QTest::addColumn<QStringList>("fatal");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("no axis") << true << "G" << MergeRows{}
                             << QStringList{"Please specify at least one axis!\n"} << QStringList{};
    QTest::newRow("no name") << true << "" << MergeRows{{1, 4, 2, 0}}
                             << QStringList{"Please provide a new sgrid name\n"} << QStringList{};
    QTest::newRow("no grid") << false << "G" << MergeRows{{1, 4, 2, 0}}
                             << QStringList{"Please provide a sgrid to based the computation on\n"}
                             << QStringList{};
    QTest::newRow("name with a blank")
        << true << "a b" << MergeRows{{1, 4, 2, 0}}
        << QStringList{"The new sgrid name \"a b\" contains a blank: please type a name without "
                       "blanks, \";\", double quotes or control characters\n"}
        << QStringList{};
    QTest::newRow("name with a semicolon")
        << true << "G;orvane" << MergeRows{{1, 4, 2, 0}}
        << QStringList{"The new sgrid name \"G;orvane\" contains a \";\": please type a name "
                       "without blanks, \";\", double quotes or control characters\n"}
        << QStringList{};
    // Both ends of a row are inclusive: 1-5 and 5-9 share cell 5, which is enough to be refused.
    QTest::newRow("overlapping rows")
        << true << "G" << MergeRows{{1, 5, 2, 0}, {5, 9, 2, 0}}
        << QStringList{"Section Editor intersection: Read message & please check your data\n"}
        << QStringList{
               "Direction first axis. Section Editor 1 from 1 to 5 intersects Section "
               "Editor 2 from 5 to 9\n"};
}

// In each case OK has to send no merge or destroy command, log exactly the expected messages and
// keep the window open for a correction.
void TestUpscaleDialog::refusals() {
    QFETCH(bool, select_grid);
    QFETCH(QString, name);
    QFETCH(MergeRows, i_rows);
    QFETCH(QStringList, fatal);
    QFETCH(QStringList, errors);

    make_grid("g", 10, 8, 6);
    auto* dialog = open_upscale(select_grid ? "g" : "");
    set_new_name(dialog, name);
    // Leaving the rows unset keeps the three axes switched off, which is what the "no axis" case
    // needs.
    if (!i_rows.isEmpty()) set_merge_rows(dialog, 0, i_rows);
    click(dialog, "OK");
    flush_deletions();
    QCOMPARE(grid_commands(), QStringList{});
    QCOMPARE(texts_at(MessageLevel::Fatal), fatal);
    QCOMPARE(texts_at(MessageLevel::Error), errors);
    QVERIFY(Orvane::XMQShell::find("SgridUpscaleShell"));
}

// A K group may not span two units. With units of 5 and 2 layers, 1-7 by 4 gives groups 1-4 and
// 5-7, and the second one crosses from layer 5 to 6. With units of 4 and 3 the same row fits. With
// 6 and 1, a step of 3 leaves layer 7 alone, and a single cell cannot cross anything.
void TestUpscaleDialog::groups_inside_units_data() {
    QTest::addColumn<QList<int>>("units");
    QTest::addColumn<MergeRows>("k_rows");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("trailing group across the boundary")
        << QList<int>{5, 2} << MergeRows{{1, 7, 4, 0}}
        << QStringList{"Section Editor 1 overlaps stratigraphic unit 1 and 2\n"};
    // The second row makes groups 3-5 and 6-7, and the latter crosses the boundary after layer 6.
    // The message counts rows from 1 and so names editor 2.
    QTest::newRow("trailing group of a second row across the boundary")
        << QList<int>{6, 1} << MergeRows{{1, 2, 2, 0}, {3, 7, 3, 0}}
        << QStringList{"Section Editor 2 overlaps stratigraphic unit 1 and 2\n"};
    QTest::newRow("trailing group inside a unit")
        << QList<int>{4, 3} << MergeRows{{1, 7, 4, 0}} << QStringList{};
    QTest::newRow("single cell left beyond the boundary")
        << QList<int>{6, 1} << MergeRows{{1, 7, 3, 0}} << QStringList{};
}

void TestUpscaleDialog::groups_inside_units() {
    QFETCH(QList<int>, units);
    QFETCH(MergeRows, k_rows);
    QFETCH(QStringList, errors);

    std::vector<LayerInfo> layers;
    // The grid's layer count is the sum of the units, so the two always agree.
    int nk = 0;
    for (int u = 0; u < units.size(); ++u) {
        layers.emplace_back("unit" + std::to_string(u + 1), units[u]);
        nk += units[u];
    }
    make_grid("g", 10, 8, nk, layers);
    auto* dialog = open_upscale("g");
    set_new_name(dialog, "G");
    set_merge_rows(dialog, 0, {{1, 4, 2, 0}});
    set_merge_rows(dialog, 2, k_rows);
    click(dialog, "Apply");

    QCOMPARE(texts_at(MessageLevel::Error), errors);
    // An accepted case has to end with the new grid and no temporary; the checks after this block
    // are for refusals only.
    if (errors.isEmpty()) {
        QVERIFY2(texts_at(MessageLevel::Fatal).isEmpty(), message_dump().c_str());
        QCOMPARE(object_names(), (QStringList{"G", "g"}));
        return;
    }
    // Refused before any command: not even the I axis ran.
    QCOMPARE(texts_at(MessageLevel::Fatal),
             QStringList{"Section Editor Overlaps a Stratigraphic Unit: Read message & please "
                         "check your data\n"});
    QCOMPARE(grid_commands(), QStringList{});
    QCOMPARE(object_names(), QStringList{"g"});
}

void TestUpscaleDialog::failed_command_destroys_temporaries() {
    // Another user takes the name G while the chain runs: the host refuses the last command,
    // after the I and J commands made their temporaries.
    make_grid("g", 10, 8, 6);
    // The trigger is the product of the second command, so G is taken after the dialog has checked
    // the name and before the third command asks for it.
    NameTaker taker("_tmpobj_G_up2", "G");
    auto* dialog = open_upscale("g");
    set_new_name(dialog, "G");
    set_merge_rows(dialog, 0, {{1, 8, 2, 0}});
    set_merge_rows(dialog, 1, {{1, 8, 2, 0}});
    set_merge_rows(dialog, 2, {{1, 5, 3, 0}});
    click(dialog, "OK");
    flush_deletions();

    const QStringList sent = grid_commands();
    // Three merges and two destroys: the failed merge is in the log as well, and the clean-up
    // follows it.
    QCOMPARE(sent.size(), 5);
    // K rows 1-5 by 3 give groups 1-3 and 4-5, sent as 0+2+3+4.
    QVERIFY(
        sent[2].contains("name G sgrid _tmpobj_G_up2 direction \"vertical\" sections 0+2+3+4 "));
    QCOMPARE(sent.mid(3), (QStringList{"orvane destroy objects _tmpobj_G_up1",
                                       "orvane destroy objects _tmpobj_G_up2"}));
    QCOMPARE(object_names(), (QStringList{"G", "g"}));
    // The G that is left belongs to the other user, so it must not receive the record of a chain
    // that did not make it.
    QVERIFY(Orvane::DarezerLib::instance()->find_sgrid("G")->activities().empty());
    QVERIFY(texts_at(MessageLevel::Error).contains("Could not create Upgridding activity\n"));
    // Besides being present, the dialog's message has to come last, after any error logged earlier
    // in the run.
    QCOMPARE(texts_at(MessageLevel::Error).last(),
             QString("Could not create Upgridding activity\n"));
    QVERIFY(Orvane::XMQShell::find("SgridUpscaleShell"));
    QCOMPARE(dialog->new_name_edit()->text(), QString("G"));
}

// Follows the painting command through changes of rows and switches. The value is a count followed
// by that many triples: the axis from 1 to 3, then 1 and a cell counted from 0 for each painted
// group end, or 0 0 for an axis with nothing to paint.
void TestUpscaleDialog::painting() {
    make_grid("g", 10, 8, 6);
    auto* dialog = open_upscale("g");
    const QString head = "orvane on Style g set attribute *sections value \"";
    check_box(dialog, "show_sections")->setChecked(true);
    QCOMPARE(last_command(), head + "3 1 0 0 2 0 0 3 0 0\"" + kPaintTail);

    set_merge_rows(dialog, 2, {{1, 4, 2, 0}});
    QCOMPARE(last_command(), head + "6 1 0 0 2 0 0 3 1 0 3 1 1 3 1 2 3 1 3\"" + kPaintTail);
    // A trailing group is painted by its ends, like the full ones.
    set_merge_rows(dialog, 0, {{1, 6, 4, 0}});
    QCOMPARE(last_command(),
             head + "9 1 1 0 1 1 3 1 1 4 1 1 5 2 0 0 3 1 0 3 1 1 3 1 2 3 1 3\"" + kPaintTail);
    dialog->manager(2)->enable_check()->setChecked(false);
    // Switching K off replaces its four triples by a single 3 0 0, so the count falls to 6 without
    // the rows being changed.
    QCOMPARE(last_command(), head + "6 1 1 0 1 1 3 1 1 4 1 1 5 2 0 0 3 0 0\"" + kPaintTail);

    check_box(dialog, "show_sections")->setChecked(false);
    // Clearing the box sends a value in which the three axes are empty. The text before already
    // ends in a semicolon, so the one that opens the tail is dropped.
    QCOMPARE(last_command(),
             "orvane on Style g set attribute *sections value \" 3 1 0 0 2 0 0 3 0 0\";" +
                 kPaintTail.mid(1));
    // With the box cleared, a change of rows must not send anything more.
    const size_t sent = Test::commands().size();
    set_merge_rows(dialog, 1, {{1, 4, 2, 0}});
    QCOMPARE(Test::commands().size(), sent);

    // Without a grid there is no style to paint on, so the tick results in a warning.
    auto* lonely = open_upscale("");
    check_box(lonely, "show_sections")->setChecked(true);
    QCOMPARE(texts_at(MessageLevel::Warning),
             QStringList{"Please provide a sgrid for painting the sections on\n"});
}

void TestUpscaleDialog::window_and_help() {
    make_grid("g", 10, 8, 6);
    make_grid("h", 4, 4, 4);
    auto* dialog = open_upscale("h");
    QVERIFY(qobject_cast<QDialog*>(content(dialog)));
    QVERIFY(!qobject_cast<QDialog*>(content(dialog))->isModal());
    QCOMPARE(content(dialog)->windowTitle(), QString("Create SGrid for Upscaling"));
    // The dialog was opened on h, so the counts are 4 x 4 x 4 = 64 and not those of g.
    QCOMPARE(plain_cell_counts(dialog, false), (QStringList{"4", "4", "4", "64"}));
    click(dialog, "Help");
    QCOMPARE(
        Orvane::XMHelpManager::instance()->topics(),
        std::vector<std::string>{"help:?context=ReservoirProduction&topic=dox_SGridUpscaleDialog"});

    // The three attribute groups sit in the folded "Advanced" area.
    for (const char* title : {"Copy Attributes", "Graphic Attributes", "Build Attributes"}) {
        QGroupBox* group = nullptr;
        for (auto* g : content(dialog)->findChildren<QGroupBox*>())
            if (g->title() == title) group = g;
        QVERIFY2(group, title);
        // isVisibleTo() tells whether the group would show if the window did, so the check works
        // although the window was not put on screen here. The next line makes sure that the folded
        // parent is what hides it.
        QVERIFY(!group->isVisibleTo(content(dialog)));
        QVERIFY(group->parentWidget()->isHidden());
    }

    // OK with a good run closes; Cancel closes without a command.
    set_new_name(dialog, "H");
    set_merge_rows(dialog, 0, {{1, 4, 2, 0}});
    click(dialog, "OK");
    flush_deletions();
    // The shell is no longer found after a good run, in contrast to the refusals above, where it
    // has to stay.
    QVERIFY(!Orvane::XMQShell::find("SgridUpscaleShell"));
    QVERIFY(Orvane::DarezerLib::instance()->find_sgrid("H"));
    auto* other = open_upscale("g");
    // Counted after the dialog has opened, so that only Cancel could add to it.
    const size_t sent = Test::commands().size();
    click(other, "Cancel");
    flush_deletions();
    QVERIFY(!Orvane::XMQShell::find("SgridUpscaleShell"));
    QCOMPARE(Test::commands().size(), sent);
}
