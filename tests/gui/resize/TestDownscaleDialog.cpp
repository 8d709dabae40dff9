#include "TestDownscaleDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "DarezerLib.h"
#include "HostFixture.h"
#include "OQMultiComboBox.h"
#include "OQSGDownscaleDialog.h"
#include "OQSGSubdivideAxisFullEditorMngr.h"
#include "ResizeDriver.h"
#include "SGrid.h"
#include "SGridDowngriddingActivityData.h"
#include "SectionDialogDriver.h"
#include "TestGrids.h"
#include "XMHelpManager.h"
#include "XMQShell.h"

using namespace Durvex;
using namespace Durvex::Test;
using Orvane::LayerInfo;
using Orvane::MessageLevel;

namespace {

QCheckBox* check_box(OQSGSectionDialog* dialog, const char* name) {
    return content(dialog)->findChild<QCheckBox*>(name);
}

QString last_command() {
    return QString::fromStdString(Test::commands().back());
}

// The subdivide and destroy commands, in order.
QStringList grid_commands() {
    QStringList out;
    for (const std::string& c : Test::commands())
        if (c.rfind("orvane sgrid_subdivide", 0) == 0 || c.rfind("orvane destroy", 0) == 0)
            out << QString::fromStdString(c);
    return out;
}

QString subdivide(const QString& name, const QString& source, const QString& direction,
                  const QString& sections, const QString& options, int vertical, int percent,
                  int model_info) {
    return "orvane sgrid_subdivide_multiple_sections name " + name + " sgrid " + source +
           " direction \"" + direction + "\" sections " + sections + " " + options +
           QString(" vertical_cell_thickness %1 percent_cell_thickness %2 model_info %3")
               .arg(vertical)
               .arg(percent)
               .arg(model_info);
}

const QString kOptions =
    " copy_properties 1 properties all_properties copy_fb_regions 1 copy_regions 1 regions "
    "all_regions copy_style 1";

}  // namespace

void TestDownscaleDialog::initTestCase() {
    register_grid_commands();
}

void TestDownscaleDialog::init() {
    reset_host();
}

void TestDownscaleDialog::cleanup() {
    close_all_windows();
    reset_host();
}

void TestDownscaleDialog::fresh_tabs_and_options() {
    make_grid("g", 6, 5, 4);
    auto* dialog = open_downscale("g");
    for (int a = 0; a < 3; ++a) {
        OQSGSubdivideAxisFullEditorMngr* manager = dialog->manager(a);
        QTableWidget* table = manager->table();
        QStringList shown;
        for (int c = 0; c < table->columnCount(); ++c)
            shown << table->horizontalHeaderItem(c)->text();
        const QStringList middle =
            a == 2 ? QStringList{"Stratigraphy", "Thickness"} : QStringList{"Pattern", "Width"};
        QCOMPARE(shown,
                 QStringList({"From cell", "To cell", "Amount"}) + middle + QStringList({"", ""}));
        QCOMPARE(manager->number_of_sections(), 1L);
        QVERIFY(!manager->is_enabled() && !manager->is_vertical() && !manager->is_percent());
        QVERIFY(!table->parentWidget()->isEnabled());
        QCOMPARE(manager->isochore_check() != nullptr, a == 2);
        QCOMPARE(manager->enable_check()->text(),
                 QString("Enabled/Disabled Axis ") + QChar("IJK"[a]));
    }
    QCOMPARE(dialog->manager(0)->percent_check()->text(),
             QString("New cell width value is given as percent of the original cell width"));
    QCOMPARE(dialog->manager(2)->percent_check()->text(),
             QString("New cell thickness value is given as percent of the original cell "
                     "thickness"));
    dialog->manager(0)->percent_check()->setChecked(true);
    QVERIFY(dialog->manager(0)->is_percent() && !dialog->manager(0)->is_vertical());
    dialog->manager(2)->isochore_check()->setChecked(true);
    QVERIFY(dialog->manager(2)->is_vertical());

    // "Copy properties" starts on with its list; switching an axis keeps its rows.
    QVERIFY(check_box(dialog, "copy_properties")->isChecked());
    QVERIFY(content(dialog)->findChild<Orvane::OQMultiComboBox*>("properties")->isEnabled());
    set_subdivide_rows(dialog, 1, {{1, 1, 3, "", ""}, {3, 4, 2, "", ""}});
    QCOMPARE(plain_cell_counts(dialog, true), (QStringList{"6", "9", "4", "216"}));
    dialog->manager(1)->enable_check()->setChecked(false);
    QCOMPARE(plain_cell_counts(dialog, true), (QStringList{"6", "5", "4", "120"}));
    QVERIFY(!dialog->manager(1)->table()->parentWidget()->isEnabled());
    QCOMPARE(dialog->manager(1)->number_of_sections(), 2L);
}

void TestDownscaleDialog::commands_data() {
    QTest::addColumn<SubdivideRows>("i_rows");
    QTest::addColumn<SubdivideRows>("j_rows");
    QTest::addColumn<SubdivideRows>("k_rows");
    QTest::addColumn<bool>("isochore");
    QTest::addColumn<int>("percent_axis");
    QTest::addColumn<bool>("copy_regions");
    QTest::addColumn<bool>("model_info");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("cells");

    QTest::newRow("K only, isochore: straight to the new grid")
        << SubdivideRows{} << SubdivideRows{} << SubdivideRows{{2, 3, 3, "", "0.5"}} << true << -1
        << true << false
        << QStringList{subdivide("G", "g", "vertical", "1+2+proportional+0.5+2+2+proportional+0.5",
                                 kOptions, 1, 0, 0)}
        << QList<int>{6, 5, 8};
    QTest::newRow("I and K: one temporary; I never along Z")
        << SubdivideRows{{4, 4, 2, "Parallel to I+", "2.5"}} << SubdivideRows{}
        << SubdivideRows{{1, 1, 2, "", ""}} << true << 0 << true << false
        << QStringList{subdivide("_tmpobj_G_down1", "g", "first axis", "3+1+parallel_to_top+2.5",
                                 kOptions, 0, 1, 0),
                       subdivide("G", "_tmpobj_G_down1", "vertical", "0+1+proportional+1", kOptions,
                                 1, 0, 0),
                       "orvane destroy objects _tmpobj_G_down1"}
        << QList<int>{7, 5, 5};
    QTest::newRow("three axes, no regions, model information")
        << SubdivideRows{{1, 2, 2, "", ""}} << SubdivideRows{{5, 5, 3, "Parallel to J-", "1"}}
        << SubdivideRows{{3, 4, 2, "", ""}} << false << 1 << false << true
        << QStringList{subdivide("_tmpobj_G_down1", "g", "first axis",
                                 "0+1+proportional+1+1+1+proportional+1",
                                 " copy_properties 1 properties all_properties copy_fb_regions 1 "
                                 "copy_regions 0 "
                                 "copy_style 1",
                                 0, 0, 1),
                       subdivide("_tmpobj_G_down2", "_tmpobj_G_down1", "second axis",
                                 "4+2+parallel_to_base+1",
                                 " copy_properties 1 properties all_properties copy_fb_regions 1 "
                                 "copy_regions 0 "
                                 "copy_style 1",
                                 0, 1, 1),
                       subdivide("G", "_tmpobj_G_down2", "vertical",
                                 "2+1+proportional+1+3+1+proportional+1",
                                 " copy_properties 1 properties all_properties copy_fb_regions 1 "
                                 "copy_regions 0 "
                                 "copy_style 1",
                                 0, 0, 1),
                       "orvane destroy objects _tmpobj_G_down1",
                       "orvane destroy objects _tmpobj_G_down2"}
        << QList<int>{8, 7, 6};
}

void TestDownscaleDialog::commands() {
    QFETCH(SubdivideRows, i_rows);
    QFETCH(SubdivideRows, j_rows);
    QFETCH(SubdivideRows, k_rows);
    QFETCH(bool, isochore);
    QFETCH(int, percent_axis);
    QFETCH(bool, copy_regions);
    QFETCH(bool, model_info);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, cells);

    make_grid("g", 6, 5, 4);
    auto* dialog = open_downscale("g");
    set_new_name(dialog, "G");
    const SubdivideRows* rows[3] = {&i_rows, &j_rows, &k_rows};
    for (int a = 0; a < 3; ++a)
        if (!rows[a]->isEmpty()) set_subdivide_rows(dialog, a, *rows[a]);
    dialog->manager(2)->isochore_check()->setChecked(isochore);
    if (percent_axis >= 0) dialog->manager(percent_axis)->percent_check()->setChecked(true);
    check_box(dialog, "copy_regions")->setChecked(copy_regions);
    check_box(dialog, "model_info")->setChecked(model_info);
    click(dialog, "Apply");

    QCOMPARE(grid_commands(), expected);
    QVERIFY2(texts_at(MessageLevel::Error).isEmpty(), message_dump().c_str());
    QCOMPARE(object_names(), (QStringList{"G", "g"}));
    Orvane::SGrid* grid = Orvane::DarezerLib::instance()->find_sgrid("G");
    QCOMPARE((QList<int>{grid->cells(0), grid->cells(1), grid->cells(2)}), cells);
    QCOMPARE(plain_cell_counts(dialog, true).mid(0, 3),
             (QStringList{QString::number(cells[0]), QString::number(cells[1]),
                          QString::number(cells[2])}));
}

void TestDownscaleDialog::cell_counts_data() {
    QTest::addColumn<SubdivideRows>("rows");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("new_j");
    QTest::newRow("amount 2 adds one cell per cell")
        << SubdivideRows{{2, 4, 2, "", ""}} << true << 8;
    QTest::newRow("two rows") << SubdivideRows{{1, 1, 3, "", ""}, {3, 5, 2, "", ""}} << true << 10;
    QTest::newRow("switched-off axis") << SubdivideRows{{1, 5, 4, "", ""}} << false << 5;
}

void TestDownscaleDialog::cell_counts() {
    QFETCH(SubdivideRows, rows);
    QFETCH(bool, enabled);
    QFETCH(int, new_j);

    make_grid("g", 6, 5, 4);
    auto* dialog = open_downscale("g");
    set_subdivide_rows(dialog, 1, rows);
    dialog->manager(1)->enable_check()->setChecked(enabled);
    QCOMPARE(Test::cell_counts(dialog, false).last(),
             QString("<b><font color=\"#0000ff\">120</font></b>"));
    QCOMPARE(plain_cell_counts(dialog, true),
             (QStringList{"6", QString::number(new_j), "4", QString::number(24 * new_j)}));
}

void TestDownscaleDialog::activity_record() {
    make_grid("g", 6, 5, 4);
    auto* dialog = open_downscale("g");
    set_new_name(dialog, "G");
    set_subdivide_rows(dialog, 0, {{1, 2, 3, "Parallel to I-", "2.5"}, {4, 4, 2, "", ""}});
    set_subdivide_rows(dialog, 2, {{1, 2, 2, "Parallel to Top", "0.25"}});
    click(dialog, "Apply");
    QVERIFY2(texts_at(MessageLevel::Error).isEmpty(), message_dump().c_str());

    Orvane::SGrid* grid = Orvane::DarezerLib::instance()->find_sgrid("G");
    QVERIFY(grid);
    QCOMPARE(int(grid->activities().size()), 1);
    auto* activity = dynamic_cast<Orvane::SGridDowngriddingActivityData*>(grid->activities()[0]);
    QVERIFY(activity);
    QCOMPARE(activity->source_name(), std::string("g"));
    const auto& i = activity->data().get_modifications(0);
    QCOMPARE(int(i.size()), 2);
    QCOMPARE((QList<int>{i[0].from, i[0].to, i[0].amount}), (QList<int>{1, 2, 3}));
    QCOMPARE(i[0].thickness, 2.5f);
    QCOMPARE(i[0].style, LayerInfo::ParallelToBase);
    QCOMPARE((QList<int>{i[1].from, i[1].to, i[1].amount}), (QList<int>{4, 4, 2}));
    QCOMPARE(i[1].thickness, 1.0f);
    QCOMPARE(i[1].style, LayerInfo::Proportional);
    QVERIFY(activity->data().get_modifications(1).empty());
    const auto& k = activity->data().get_modifications(2);
    QCOMPARE(int(k.size()), 1);
    QCOMPARE((QList<int>{k[0].from, k[0].to, k[0].amount}), (QList<int>{1, 2, 2}));
    QCOMPARE(k[0].thickness, 0.25f);
    QCOMPARE(k[0].style, LayerInfo::ParallelToTop);
    QCOMPARE(grid->cells(0), 6 + 4 + 1);
    QCOMPARE(grid->cells(2), 6);
    QCOMPARE(dialog->new_name_edit()->text(), QString("G_0"));
}

void TestDownscaleDialog::refusals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<SubdivideRows>("j_rows");
    QTest::addColumn<QStringList>("fatal");

    const SubdivideRows good{{1, 2, 2, "", ""}};
    QTest::newRow("no axis") << "G" << SubdivideRows{}
                             << QStringList{"Please specify at least one axis!\n"};
    QTest::newRow("no name") << "" << good << QStringList{"Please provide a new sgrid name\n"};
    QTest::newRow("name with a quote")
        << "G\"x" << good
        << QStringList{
               "The new sgrid name \"G\"x\" contains a double quote: please type a name "
               "without blanks, \";\", double quotes or control characters\n"};
    QTest::newRow("thickness with a blank")
        << "G" << SubdivideRows{{1, 2, 2, "Parallel to J+", "1 2"}}
        << QStringList{
               "Section Editor 1: the thickness \"1 2\" contains a blank: please type a "
               "single number\n"};
    QTest::newRow("thickness with a semicolon, second row")
        << "G" << SubdivideRows{{1, 2, 2, "", ""}, {3, 3, 2, "Parallel to J-", "1;orvane"}}
        << QStringList{
               "Section Editor 2: the thickness \"1;orvane\" contains a \";\": please "
               "type a single number\n"};
    QTest::newRow("thickness with a plus")
        << "G" << SubdivideRows{{1, 2, 2, "Parallel to J+", "1+2"}}
        << QStringList{
               "Section Editor 1: the thickness \"1+2\" contains a \"+\": please type a "
               "single number\n"};
}

void TestDownscaleDialog::refusals() {
    QFETCH(QString, name);
    QFETCH(SubdivideRows, j_rows);
    QFETCH(QStringList, fatal);

    make_grid("g", 6, 5, 4);
    auto* dialog = open_downscale("g");
    set_new_name(dialog, name);
    // A good first axis: nothing is sent before the bad one is found.
    if (!j_rows.isEmpty()) set_subdivide_rows(dialog, 0, {{1, 2, 2, "", ""}});
    if (!j_rows.isEmpty()) set_subdivide_rows(dialog, 1, j_rows);
    click(dialog, "OK");
    flush_deletions();
    QCOMPARE(grid_commands(), QStringList{});
    QCOMPARE(texts_at(MessageLevel::Fatal), fatal);
    QVERIFY(Orvane::XMQShell::find("SgridDownscaleShell"));
}

void TestDownscaleDialog::overlap_on_a_later_axis_destroys_temporaries() {
    make_grid("g", 6, 5, 4);
    auto* dialog = open_downscale("g");
    set_new_name(dialog, "G");
    set_subdivide_rows(dialog, 0, {{1, 2, 2, "", ""}});
    set_subdivide_rows(dialog, 1, {{1, 3, 2, "", ""}, {3, 4, 2, "", ""}});
    set_subdivide_rows(dialog, 2, {{1, 1, 2, "", ""}});
    click(dialog, "OK");
    flush_deletions();

    const QStringList sent = grid_commands();
    QCOMPARE(sent.size(), 2);
    QVERIFY(sent[0].startsWith("orvane sgrid_subdivide_multiple_sections name _tmpobj_G_down1 "));
    // Only the temporary the chain made goes; _tmpobj_G_down2 was never written.
    QCOMPARE(sent.mid(1), (QStringList{"orvane destroy objects _tmpobj_G_down1"}));
    QCOMPARE(object_names(), QStringList{"g"});
    QCOMPARE(texts_at(MessageLevel::Fatal),
             QStringList{"Section Editor intersection: Read message & please check your data\n"});
    QCOMPARE(texts_at(MessageLevel::Error).first(),
             QString("Direction second axis. Section Editor 1 from 1 to 3 intersects Section "
                     "Editor 2 from 3 to 4\n"));
    QVERIFY(!texts_at(MessageLevel::Error).contains("Could not create Downgridding activity\n"));
    QVERIFY(Orvane::XMQShell::find("SgridDownscaleShell"));
}

void TestDownscaleDialog::failed_command_is_reported() {
    // One token, but not a number: the host refuses the command and makes no grid.
    make_grid("g", 6, 5, 4);
    auto* dialog = open_downscale("g");
    set_new_name(dialog, "G");
    set_subdivide_rows(dialog, 0, {{1, 2, 2, "", ""}});
    set_subdivide_rows(dialog, 2, {{1, 2, 2, "Parallel to Top", "abc"}});
    click(dialog, "OK");
    flush_deletions();
    QCOMPARE(grid_commands().size(), 3);
    QCOMPARE(grid_commands().last(), QString("orvane destroy objects _tmpobj_G_down1"));
    QCOMPARE(object_names(), QStringList{"g"});
    QCOMPARE(texts_at(MessageLevel::Error).last(),
             QString("Could not create Downgridding activity\n"));
    QVERIFY(Orvane::XMQShell::find("SgridDownscaleShell"));
    QCOMPARE(dialog->new_name_edit()->text(), QString("G"));
}

void TestDownscaleDialog::painting() {
    make_grid("g", 6, 5, 4);
    auto* dialog = open_downscale("g");
    const QString head = "orvane on Style g set attribute *sections value \"";
    const QString tail = "\";orvane on Style g update ;orvane update all cameras";
    check_box(dialog, "show_sections")->setChecked(true);
    QCOMPARE(last_command(), head + "3 1 0 0 2 0 0 3 0 0" + tail);
    set_subdivide_rows(dialog, 1, {{3, 4, 2, "", ""}});
    QCOMPARE(last_command(), head + "4 1 0 0 2 1 2  2 1 3  3 0 0" + tail);
    set_subdivide_rows(dialog, 2, {{2, 2, 2, "", ""}});
    QCOMPARE(last_command(), head + "4 1 0 0 2 1 2  2 1 3  3 1 1 " + tail);
    dialog->manager(1)->enable_check()->setChecked(false);
    QCOMPARE(last_command(), head + "3 1 0 0 2 0 0 3 1 1 " + tail);
    check_box(dialog, "show_sections")->setChecked(false);
    QCOMPARE(last_command(),
             "orvane on Style g set attribute *sections value \" 3 1 0 0 2 0 0 3 0 "
             "0\";orvane on Style g update ;orvane update all cameras");

    auto* lonely = open_downscale("");
    check_box(lonely, "show_sections")->setChecked(true);
    QCOMPARE(texts_at(MessageLevel::Warning),
             QStringList{"Please provide a sgrid for painting the sections on\n"});
}

void TestDownscaleDialog::window_and_help() {
    make_grid("g", 6, 5, 4);
    auto* dialog = open_downscale("g");
    QVERIFY(qobject_cast<QDialog*>(content(dialog)));
    QCOMPARE(content(dialog)->windowTitle(), QString("Create SGrid for Downscaling"));
    QVERIFY(Orvane::XMQShell::find("SgridDownscaleShell"));
    QCOMPARE(plain_cell_counts(dialog, false), (QStringList{"6", "5", "4", "120"}));
    click(dialog, "Help");
    QCOMPARE(Orvane::XMHelpManager::instance()->topics(),
             std::vector<std::string>{
                 "help:?context=ReservoirProduction&topic=dox_SGridDownscaleDialog"});
    set_new_name(dialog, "G");
    set_subdivide_rows(dialog, 1, {{1, 1, 2, "", ""}});
    click(dialog, "OK");
    flush_deletions();
    QVERIFY(!Orvane::XMQShell::find("SgridDownscaleShell"));
    QCOMPARE(Orvane::DarezerLib::instance()->find_sgrid("G")->cells(1), 6);
}
