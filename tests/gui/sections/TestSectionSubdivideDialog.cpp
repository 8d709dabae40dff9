/*
 * Drives the subdivide dialog as a user would and checks the command text, messages and proposed
 * values that come out. Most tests build a grid, open the dialog on it, choose an axis, type rows
 * and then press a button or read the widgets back. The axis has to be chosen before the rows,
 * because the stratigraphy entries depend on it. Rows count cells from 1 while the commands count
 * from 0. Tests share the host's messages and commands and the default coordinate system, which
 * init() and cleanup() put back.
 */
#include "TestSectionSubdivideDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "CoordinateSystem.h"
#include "HostFixture.h"
#include "OQGObjSelector.h"
#include "OQSGSectionSubdivideDialog.h"
#include "OQSGSectionSubdivideEditor.h"
#include "OQSGSubdivideAxisEditorMngr.h"
#include "SectionDialogDriver.h"
#include "TestGrids.h"
#include "XMHelpManager.h"
#include "XMQShell.h"

using namespace Durvex;
using namespace Durvex::Test;
using Orvane::LayerInfo;
using Orvane::MessageLevel;

namespace {

// One line of the section table as a test types it. Both ends are counted from 1 and included, so
// 3 to 4 means two cells and 7 to 7 means one.
struct Row {
    int from, to, amount;
    QString stratigraphy;  // empty: as proposed
    QString thickness;     // empty: as proposed
};
using Rows = QList<Row>;

// Columns 0 to 2 hold the spin boxes for from, to and amount, column 3 this combo box, column 4
// the thickness and column 5 the button that adds a row. The cast gives null if the cell holds
// another kind of widget, and callers use the result unchecked.
QComboBox* strati_box(OQSGSectionDialog* dialog, int row) {
    return qobject_cast<QComboBox*>(section_table(dialog)->cellWidget(row, 3));
}

QLineEdit* thickness_edit(OQSGSectionDialog* dialog, int row) {
    return qobject_cast<QLineEdit*>(section_table(dialog)->cellWidget(row, 4));
}

// Changing the index from code does not emit textActivated, which Qt keeps for choices made by the
// user, so the signal is sent by hand. The text must be an entry for the current axis: findText()
// gives -1 for an unknown one, and that would clear the selection.
void choose_stratigraphy(OQSGSectionDialog* dialog, int row, const QString& text) {
    QComboBox* box = strati_box(dialog, row);
    box->setCurrentIndex(box->findText(text));
    emit box->textActivated(text);
}

QStringList entries(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// Types the rows in order, adding each new row with the " N " button of the row above it.
void set_rows(OQSGSectionDialog* dialog, const Rows& rows) {
    QTableWidget* table = section_table(dialog);
    for (int r = 0; r < rows.size(); ++r) {
        // Row 0 is not added here, so the dialog has to show one row already.
        if (r > 0) qobject_cast<QPushButton*>(table->cellWidget(r - 1, 5))->click();
        const Row& row = rows[r];
        // The three numbers go in before the stratigraphy and the thickness, since changing them
        // can make the dialog propose a new style or thickness and overwrite a choice made
        // earlier.
        cell_box(dialog, r, 0)->setValue(row.from);
        cell_box(dialog, r, 1)->setValue(row.to);
        cell_box(dialog, r, 2)->setValue(row.amount);
        // An empty string leaves the proposal alone, so a test that wants an empty thickness has
        // to clear the field itself after this call.
        if (!row.stratigraphy.isEmpty()) choose_stratigraphy(dialog, r, row.stratigraphy);
        if (!row.thickness.isEmpty()) thickness_edit(dialog, r)->setText(row.thickness);
    }
}

QStringList texts_at(MessageLevel level) {
    QStringList out;
    for (const std::string& t : messages_at(level)) out << QString::fromStdString(t);
    return out;
}

// An empty grid name opens the dialog with no grid selected. Tests never delete the returned
// pointer; cleanup() closes the windows.
OQSGSectionSubdivideDialog* open_subdivide(const std::string& grid) {
    auto* dialog = new OQSGSectionSubdivideDialog();
    open(dialog, grid);
    return dialog;
}

// Looks the box up by its Qt object name, so the names used in the tests have to match those set
// in the dialog. A wrong name gives null, which the callers would dereference.
QCheckBox* check_box(OQSGSectionDialog* dialog, const char* name) {
    return content(dialog)->findChild<QCheckBox*>(name);
}

const QStringList kAxisK{"Proportional", "Parallel to Base", "Parallel to Top"};

}  // namespace

// Needed for Rows to be a test data column; Qt then handles QList<Row> by itself. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Row)

void TestSectionSubdivideDialog::init() {
    reset_host();
}

// Windows are closed before the host they work on is reset. The unit factor belongs to the default
// map shared by all tests, so a test that set it to feet would otherwise change the thicknesses
// proposed in later ones.
void TestSectionSubdivideDialog::cleanup() {
    close_all_windows();
    Orvane::CoordinateSystem::default_map()->set_vertical_unit_factor(1.0);
    reset_host();
}

void TestSectionSubdivideDialog::command_data() {
    QTest::addColumn<QString>("axis");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<bool>("copy_properties");
    QTest::addColumn<bool>("copy_regions");
    QTest::addColumn<bool>("isochore");
    QTest::addColumn<QString>("expected");

    const QString head = "orvane sgrid_subdivide_multiple_sections name fine sgrid g direction ";
    // Each cell becomes its own group of four values: index from 0, amount less one, style keyword
    // and thickness. Row 3 to 4 with amount 2 gives 2+1+proportional+1 and 3+1+proportional+1, and
    // row 7 to 7 with amount 3 gives 6+2+parallel_to_top+0.5.
    QTest::newRow("two rows on K")
        << "Axis K" << Rows{{3, 4, 2, "Proportional", "1"}, {7, 7, 3, "Parallel to Top", "0.5"}}
        << false << false << false
        << head +
               "\"vertical\" sections 2+1+proportional+1+3+1+proportional+1+6+2+"
               "parallel_to_top+0.5 copy_properties 0 copy_regions 0 copy_style 1 "
               "vertical_cell_thickness 0";
    // The minus end of an axis is written as parallel_to_base, so Parallel to I- never appears as
    // such in the command. The isochore box ends up as vertical_cell_thickness 1.
    QTest::newRow("single cell on I, isochore, copy properties")
        << "Axis I" << Rows{{4, 4, 5, "Parallel to I-", "2.5"}} << true << false << true
        << head +
               "\"first axis\" sections 3+4+parallel_to_base+2.5 copy_properties 1 "
               "copy_regions 0 copy_style 1 vertical_cell_thickness 1";
    // The second row is proportional and its thickness field is disabled, yet its text still goes
    // into the command: cell 3 with amount 4 gives 2+3+proportional+1. The value has to be there
    // to keep four values in each group.
    QTest::newRow("adjacent rows on J, copy regions, disabled thickness written")
        << "Axis J" << Rows{{1, 2, 2, "Parallel to J+", "3"}, {3, 3, 4, "Proportional", ""}}
        << false << true << false
        << head +
               "\"second axis\" sections 0+1+parallel_to_top+3+1+1+parallel_to_top+3+2+3+"
               "proportional+1 copy_properties 0 copy_regions 1 copy_style 1 "
               "vertical_cell_thickness 0";
    // The thickness is passed on as typed, so 1e-3 is not turned into 0.001.
    QTest::newRow("1-5 and 6-9 pass, base keyword on K")
        << "Axis K"
        << Rows{{1, 2, 2, "Parallel to Base", "0.25"}, {6, 6, 2, "Parallel to Top", "1e-3"}} << true
        << true << true
        << head +
               "\"vertical\" sections 0+1+parallel_to_base+0.25+1+1+parallel_to_base+0.25+"
               "5+1+parallel_to_top+1e-3 copy_properties 1 copy_regions 1 copy_style 1 "
               "vertical_cell_thickness 1";
}

void TestSectionSubdivideDialog::command() {
    QFETCH(QString, axis);
    QFETCH(Rows, rows);
    QFETCH(bool, copy_properties);
    QFETCH(bool, copy_regions);
    QFETCH(bool, isochore);
    QFETCH(QString, expected);

    make_grid("g", 10, 10, 10);
    auto* dialog = open_subdivide("g");
    set_new_name(dialog, "fine");
    choose_axis(dialog, axis);
    set_rows(dialog, rows);
    check_box(dialog, "copy_properties")->setChecked(copy_properties);
    check_box(dialog, "copy_regions")->setChecked(copy_regions);
    check_box(dialog, "isochore")->setChecked(isochore);
    // Apply must send the command exactly once, and the whole text is compared, so a change in the
    // order of the options fails here too.
    click(dialog, "Apply");
    const auto sent = commands_starting("orvane sgrid_subdivide_multiple_sections");
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(QString::fromStdString(sent.front()), expected);
    QVERIFY2(texts_at(MessageLevel::Fatal).isEmpty(), message_dump().c_str());
}

void TestSectionSubdivideDialog::refusals_data() {
    QTest::addColumn<bool>("select_grid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("fatal");
    QTest::addColumn<QStringList>("errors");

    // Overlapping rows give two messages: this general one as fatal, and an error that names the
    // two rows and their cells. The other refusals give a fatal message only.
    const QString intersection =
        "Section Editor intersection: Read message & please check your data\n";
    QTest::newRow("no grid") << false << "n" << Rows{{1, 2, 2, "", ""}}
                             << QStringList{"Please provide a sgrid to based the computation on\n"}
                             << QStringList{};
    QTest::newRow("no name") << true << "" << Rows{{1, 2, 2, "", ""}}
                             << QStringList{"Please provide a new sgrid name\n"} << QStringList{};
    QTest::newRow("name with a blank")
        << true << "a b" << Rows{{1, 2, 2, "", ""}}
        << QStringList{"The new sgrid name \"a b\" contains a blank: please type a name without "
                       "blanks, \";\", double quotes or control characters\n"}
        << QStringList{};
    // Both ends belong to a row, so sharing the single cell 5 is already an overlap. Rows that
    // merely touch, such as 1 to 2 and 3 to 3, are accepted in command_data().
    QTest::newRow("rows 2-5 and 5-6")
        << true << "n" << Rows{{2, 5, 2, "", ""}, {5, 6, 2, "", ""}} << QStringList{intersection}
        << QStringList{
               "Direction first axis. Section Editor 1 from 2 to 5 intersects Section "
               "Editor 2 from 5 to 6\n"};
    // The same shared cell with the later cells typed first: the overlap has to be found in either
    // order, and the message numbers the rows by their place in the table, not by their cells.
    QTest::newRow("rows 5-9 and 1-5")
        << true << "n" << Rows{{5, 9, 2, "", ""}, {1, 5, 2, "", ""}} << QStringList{intersection}
        << QStringList{"Section Editor 1 from 5 to 9 intersects Section Editor 2 from 1 to 5\n"};
    QTest::newRow("thickness with a blank")
        << true << "n" << Rows{{1, 2, 2, "Parallel to I+", "1 2"}}
        << QStringList{"Section Editor 1: the thickness \"1 2\" contains a blank: please type a "
                       "single number\n"}
        << QStringList{};
    // A semicolon separates commands, so this text would end the command early and start another.
    // The first row stays proportional, which shows that the message counts rows from 1 and names
    // the second.
    QTest::newRow("thickness with a semicolon")
        << true << "n" << Rows{{1, 2, 2, "", ""}, {3, 4, 2, "Parallel to I-", "1;orvane"}}
        << QStringList{"Section Editor 2: the thickness \"1;orvane\" contains a \";\": please "
                       "type a single number\n"}
        << QStringList{};
    // The plus sign joins the values of the sections option, so 1+2 would be read as two values
    // and shift those after it.
    QTest::newRow("thickness with a plus")
        << true << "n" << Rows{{1, 2, 2, "Parallel to I+", "1+2"}}
        << QStringList{"Section Editor 1: the thickness \"1+2\" contains a \"+\": please type a "
                       "single number\n"}
        << QStringList{};
    QTest::newRow("empty thickness")
        << true << "n" << Rows{{1, 2, 2, "Parallel to I+", ""}}
        << QStringList{"Section Editor 1: the thickness \"\" is empty: please type a single "
                       "number\n"}
        << QStringList{};
}

void TestSectionSubdivideDialog::refusals() {
    QFETCH(bool, select_grid);
    QFETCH(QString, name);
    QFETCH(Rows, rows);
    QFETCH(QStringList, fatal);
    QFETCH(QStringList, errors);

    make_grid("g", 10, 10, 10);
    auto* dialog = open_subdivide(select_grid ? "g" : "");
    set_new_name(dialog, name);
    set_rows(dialog, rows);
    // set_rows() takes an empty thickness as "keep the proposal", so the field is cleared here.
    // Comparing with a QByteArray compares the characters of the tag rather than two pointers.
    if (QTest::currentDataTag() == QByteArray("empty thickness"))
        thickness_edit(dialog, 0)->clear();
    // A refused OK must leave the dialog open. Pending deletions are carried out first, since a
    // dialog that had closed might otherwise still be found at the end.
    click(dialog, "OK");
    flush_deletions();
    QVERIFY(commands_starting("orvane sgrid_subdivide_multiple_sections").empty());
    QCOMPARE(texts_at(MessageLevel::Fatal), fatal);
    QCOMPARE(texts_at(MessageLevel::Error), errors);
    QVERIFY(Orvane::XMQShell::find("SgridSubdivideSectionShell"));
}

void TestSectionSubdivideDialog::painting() {
    make_grid("g", 6, 6, 6);
    auto* dialog = open_subdivide("g");
    choose_axis(dialog, "Axis J");
    set_rows(dialog, {{3, 4, 2, "", ""}});
    check_box(dialog, "show_sections")->setChecked(true);
    const QString tail = "orvane on Style g update ;orvane update all cameras";
    QCOMPARE(QString::fromStdString(commands().back()),
             "orvane on Style g set attribute *sections value \" 4 2 1 2  2 1 3  1 0 0 3 0 0\" ;" +
                 tail);
    // Adding a row repaints at once, without a click on the check box. The new row starts after
    // cell 4 and takes cells 5 and 6, the last of the grid, so two more triples appear and the
    // count rises to 6.
    qobject_cast<QPushButton*>(section_table(dialog)->cellWidget(0, 5))->click();
    QCOMPARE(QString::fromStdString(commands().back()),
             "orvane on Style g set attribute *sections value \" 6 2 1 2  2 1 3  2 1 4  2 1 5  1 0 "
             "0 3 0 0\" ;" +
                 tail);
    // Unpainting sends one triple per axis with its middle number at 0, so no painted cell is left
    // on any of them.
    check_box(dialog, "show_sections")->setChecked(false);
    QCOMPARE(QString::fromStdString(commands().back()),
             "orvane on Style g set attribute *sections value \" 3 1 0 0 2 0 0 3 0 0\";" + tail);
}

void TestSectionSubdivideDialog::stratigraphy_choices_per_axis() {
    make_grid("g", 6, 6, 6);
    auto* dialog = open_subdivide("g");
    OQSGSectionSubdivideEditor* row = dialog->manager()->get_sections(0);
    // An untouched row gives 1 here, the same figure that the commands carry for an amount of 2.
    QCOMPARE(row->amount_section(), 1);
    QCOMPARE(entries(strati_box(dialog, 0)),
             (QStringList{"Proportional", "Parallel to I-", "Parallel to I+"}));
    QCOMPARE(row->strati_type(), QString("proportional"));
    QCOMPARE(row->strati_type_info(), LayerInfo::Proportional);
    // The thickness can be edited only for the parallel styles; the field opens below as soon as
    // one is chosen.
    QVERIFY(!thickness_edit(dialog, 0)->isEnabled());

    choose_stratigraphy(dialog, 0, "Parallel to I+");
    QCOMPARE(row->strati_type(), QString("parallel_to_top"));
    QCOMPARE(row->strati_type_info(), LayerInfo::ParallelToTop);
    QVERIFY(thickness_edit(dialog, 0)->isEnabled());
    thickness_edit(dialog, 0)->setText("2.5");
    QCOMPARE(row->thickness_value(), 2.5f);

    // A new axis replaces the entries, so the style has to be chosen again with the names of that
    // axis. The keywords behind them stay the same: J- gives parallel_to_base and I+ gave
    // parallel_to_top.
    choose_axis(dialog, "Axis J");
    QCOMPARE(entries(strati_box(dialog, 0)),
             (QStringList{"Proportional", "Parallel to J-", "Parallel to J+"}));
    choose_stratigraphy(dialog, 0, "Parallel to J-");
    QCOMPARE(row->strati_type(), QString("parallel_to_base"));
    QCOMPARE(row->strati_type_info(), LayerInfo::ParallelToBase);

    choose_axis(dialog, "Axis K");
    QCOMPARE(entries(strati_box(dialog, 0)), kAxisK);
}

// The proposed style is that of the unit holding the from cell: cells 1 to 3 are top, 4 to 7 base
// and 8 to 10 proportional. The proposed thickness is that of the whole unit divided by the
// amount, so cell 4 with amount 2 gives 4 / 2 = 2.
void TestSectionSubdivideDialog::layered_grid_proposals_on_k_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("amount");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("stratigraphy");
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<bool>("editable");
    // Units: 3 layers parallel to top (6), 4 parallel to base (4), 3 proportional (1.5).
    QTest::newRow("base unit, amount 2") << 4 << 2 << 1.0 << "Parallel to Base"
                                         << "2" << true;
    // 4 / 3 is shown with six significant digits.
    QTest::newRow("base unit, amount 3") << 5 << 3 << 1.0 << "Parallel to Base"
                                         << "1.33333" << true;
    QTest::newRow("top unit, amount 4") << 1 << 4 << 1.0 << "Parallel to Top"
                                        << "1.5" << true;
    // A thickness is worked out here as well, 1.5 / 2 = 0.75, though the field stays disabled.
    QTest::newRow("proportional unit") << 9 << 2 << 1.0 << "Proportional"
                                       << "0.75" << false;
    // The proposal is divided by the vertical unit factor: 2 / 0.3048 = 6.56168.
    QTest::newRow("feet") << 4 << 2 << 0.3048 << "Parallel to Base"
                          << "6.56168" << true;
    QTest::newRow("small thickness, exponent form") << 1 << 9999 << 1.0 << "Parallel to Top"
                                                    << "0.00060006" << true;
}

void TestSectionSubdivideDialog::layered_grid_proposals_on_k() {
    QFETCH(int, from);
    QFETCH(int, amount);
    QFETCH(double, factor);
    QFETCH(QString, stratigraphy);
    QFETCH(QString, thickness);
    QFETCH(bool, editable);

    // Set before the grid is made and the dialog opened, so that the proposals are worked out with
    // this factor from the start.
    Orvane::CoordinateSystem::default_map()->set_vertical_unit_factor(factor);
    make_grid("g", 4, 4, 10,
              {LayerInfo("top", 3, LayerInfo::ParallelToTop, 6.0),
               LayerInfo("middle", 4, LayerInfo::ParallelToBase, 4.0),
               LayerInfo("bottom", 3, LayerInfo::Proportional, 1.5)});
    auto* dialog = open_subdivide("g");
    choose_axis(dialog, "Axis K");
    // Start from a unit of another style, so that every proposal is a change.
    cell_box(dialog, 0, 0)->setValue(from > 7 ? 1 : 9);
    cell_box(dialog, 0, 0)->setValue(from);
    cell_box(dialog, 0, 2)->setValue(amount);
    QCOMPARE(entries(strati_box(dialog, 0)), kAxisK);
    QCOMPARE(strati_box(dialog, 0)->currentText(), stratigraphy);
    QCOMPARE(thickness_edit(dialog, 0)->text(), thickness);
    QCOMPARE(thickness_edit(dialog, 0)->isEnabled(), editable);
}

// With no units to work from, a new amount leaves a typed thickness alone. Moving the from cell
// still puts the style back to proportional and disables the field, but keeps the 7 in it.
void TestSectionSubdivideDialog::thickness_stays_without_layering() {
    make_grid("g", 4, 4, 10);
    auto* dialog = open_subdivide("g");
    choose_axis(dialog, "Axis K");
    choose_stratigraphy(dialog, 0, "Parallel to Top");
    thickness_edit(dialog, 0)->setText("7");
    cell_box(dialog, 0, 2)->setValue(3);
    QCOMPARE(thickness_edit(dialog, 0)->text(), QString("7"));
    cell_box(dialog, 0, 0)->setValue(4);
    QCOMPARE(strati_box(dialog, 0)->currentText(), QString("Proportional"));
    QCOMPARE(thickness_edit(dialog, 0)->text(), QString("7"));
    QVERIFY(!thickness_edit(dialog, 0)->isEnabled());
}

void TestSectionSubdivideDialog::rows_keep_single_cells_and_refit() {
    make_grid("big", 10, 10, 10);
    make_grid("small", 4, 4, 4);
    auto* dialog = open_subdivide("big");
    OQSGSubdivideAxisEditorMngr* manager = dialog->manager();
    set_rows(dialog, {{3, 3, 2, "", ""}});
    QCOMPARE(manager->get_sections(0)->from_section(), 3);
    QCOMPARE(manager->get_sections(0)->to_section(), 3);
    // From and to push each other to a single cell.
    cell_box(dialog, 0, 0)->setValue(6);
    QCOMPARE(manager->get_sections(0)->to_section(), 6);
    // The to end first goes up to 8 and leaves from at 6; going down to 5 then passes from and
    // pulls it along to 5.
    cell_box(dialog, 0, 1)->setValue(8);
    cell_box(dialog, 0, 1)->setValue(5);
    QCOMPARE(manager->get_sections(0)->from_section(), 5);

    // A new row starts after the previous one and has its limit.
    qobject_cast<QPushButton*>(section_table(dialog)->cellWidget(0, 5))->click();
    QCOMPARE(manager->get_sections(1)->from_section(), 6);
    QCOMPARE(manager->get_sections(1)->allowed_max(), 10);
    // Lowering to pulls from down to 1 as well. The rows now stand at 1 to 1 and 6 to 8, so in the
    // grid of four cells the first still fits and the second does not.
    cell_box(dialog, 0, 1)->setValue(1);
    cell_box(dialog, 0, 0)->setValue(1);
    cell_box(dialog, 1, 1)->setValue(8);

    dialog->grid_selector()->setCurrentText("small");
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(cell_box(dialog, r, 0)->maximum(), 4);
        QCOMPARE(cell_box(dialog, r, 1)->maximum(), 4);
    }
    QCOMPARE(manager->get_sections(0)->from_section(), 1);
    QCOMPARE(manager->get_sections(0)->to_section(), 1);
    // Both ends of the second row lie beyond the new grid and are cut to its last cell, so 6 to 8
    // becomes 4 to 4.
    QCOMPARE(manager->get_sections(1)->from_section(), 4);
    QCOMPARE(manager->get_sections(1)->to_section(), 4);
    // Updating the second row must not narrow the first: its to box still reaches cell 4 although
    // the second row starts there.
    manager->update_manual_frame(1);
    QCOMPARE(cell_box(dialog, 0, 1)->maximum(), 4);

    set_new_name(dialog, "fine");
    click(dialog, "Apply");
    const auto sent = commands_starting("orvane sgrid_subdivide_multiple_sections");
    QCOMPARE(int(sent.size()), 1);
    // The blanks at both ends pin the whole option, so a third section before or after these two
    // would fail the test.
    QVERIFY2(QString::fromStdString(sent.front())
                 .contains(" sections 0+1+proportional+1+3+1+proportional+1 "),
             sent.front().c_str());
}

void TestSectionSubdivideDialog::window_and_help() {
    auto* dialog = open_subdivide("");
    QCOMPARE(content(dialog)->windowTitle(), QString("Subdivide SGrid Sections"));
    QVERIFY(Orvane::XMQShell::find("SgridSubdivideSectionShell"));
    click(dialog, "Help");
    QCOMPARE(Orvane::XMHelpManager::instance()->topics(),
             std::vector<std::string>{
                 "help:user-doc/sgrid_new.html#OQSGSectionSubdivide;winhelp:Orvane"});
}
