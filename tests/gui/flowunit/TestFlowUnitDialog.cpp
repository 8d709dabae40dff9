/*
 * Drives the flow unit dialog through its controls and checks what comes out: the command text,
 * the host messages, the built grid and the activity records. Apart from the test that calls init
 * on a bare dialog, the tests build a grid, open the dialog into g_open and, where grouping
 * matters, set the flow units before calling apply or clicking OK. In dialog mode apply sends a
 * merge command that creates a new grid; in edit mode it sends nothing and writes a coarsening
 * record on the edited grid. The host state and g_open are shared, so cleanup closes the dialog
 * and resets the host after each test.
 */
#include "TestFlowUnitDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "DarezerLib.h"
#include "FlowUnitFixture.h"
#include "GridVerbs.h"
#include "HostFixture.h"
#include "ICommandStub.h"
#include "OQDoubleLineEdit.h"
#include "OQFlowUnitDialog.h"
#include "OQFlowUnitWidget.h"
#include "OQGObjSelector.h"
#include "OQMultiComboBox.h"
#include "PercentageJobTracer.h"
#include "SGrid.h"
#include "SGridGridCoarseningModificationActivityData.h"
#include "SGridUpgriddingActivityData.h"
#include "ScriptedProgress.h"
#include "XMHelpManager.h"
#include "XMQShell.h"

using namespace Durvex;
using namespace Durvex::Test;

namespace {
// Kept outside the tests because a failing QCOMPARE or QVERIFY returns from the test at once;
// cleanup can still reach the dialog and close it.
OpenDialog g_open;

using Mods = std::vector<Orvane::GridCoarseningData::Modification>;

// A record of another kind, under the name a coarsening record would take.
class OtherActivity : public Orvane::SGridActivityData {
  public:
    using SGridActivityData::SGridActivityData;
    std::string kind() const override { return "other"; }
    std::string description() const override { return {}; }
};

// Radio button of the region mode group by its id.
void press_mode(OQFlowUnitDialog* dialog, int id) {
    // setChecked does not emit the group's idReleased as a real click would, so the signal is sent
    // by hand afterwards. The id must belong to a button of the group, since the pointer is used
    // unchecked.
    QAbstractButton* b = dialog->regionModeGroup()->button(id);
    b->setChecked(true);
    emit dialog->regionModeGroup()->idReleased(id);
}
}  // namespace

// Runs once for the whole class, whereas init and cleanup run around each test function and each
// data row.
void TestFlowUnitDialog::initTestCase() {
    Orvane::register_grid_verbs();
}

void TestFlowUnitDialog::init() {
    reset_host();
}

void TestFlowUnitDialog::cleanup() {
    // The dialog goes before the host is reset, so it is not alive while the state it works on is
    // replaced. This also works when a test never filled g_open, because close_dialog does not
    // dereference its pointers.
    close_dialog(g_open);
    reset_host();
}

void TestFlowUnitDialog::windowAndDefaults() {
    make_units_grid("g", {2, 2});
    g_open = open_dialog({{"sgrid", "g"}, {"for_sgrid", "g"}});
    QCOMPARE(g_open.shell->shell_name(), std::string("SGridFlowUnitShell"));
    QCOMPARE(g_open.shell->widget()->windowTitle(), QString("Flow Unit Analysis"));
    QVERIFY(g_open.shell->widget()->width() >= 800);
    QVERIFY(g_open.shell->widget()->height() >= 724);
    QVERIFY(g_open.dialog->isDialogMode());
    QCOMPARE(g_open.widget->getSGridSelector()->currentText(), QString("g"));
    QCOMPARE(g_open.widget->numKLayers(), 4);
    // "g" is taken: the name field proposes a free one.
    QCOMPARE(g_open.widget->getNewSGridLineEdit()->text(), QString("g_0"));
    QCOMPARE(g_open.widget->newGridName(), QString("g_0"));
    QVERIFY(g_open.dialog->faultBlockCheckBox()->isChecked());
    QVERIFY(g_open.dialog->copyRegionsCheckBox()->isChecked());
    QVERIFY(!g_open.dialog->stratigraphicModelCheckBox()->isChecked());
    // Button 1 selects the percentage of fine cells, so its field is enabled while the one for
    // cell volume, which belongs to button 3, is not.
    QCOMPARE(g_open.dialog->regionModeGroup()->checkedId(), 1);
    QVERIFY(g_open.dialog->fineCellField()->isEnabled());
    QVERIFY(!g_open.dialog->fineVolumeField()->isEnabled());
    QCOMPARE(g_open.dialog->regionsList()->currentText(), QString("all_regions"));
    // isHidden reports that the section itself was hidden; isVisible would also be false merely
    // because a parent is not on screen.
    QVERIFY(g_open.dialog->extension()->isHidden());
}

void TestFlowUnitDialog::hiddenTexts_data() {
    // An empty object stands for the window title and "selector title" for the selector's label;
    // other values are object names looked up under the window, whose tool tip is read.
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("text");
    QTest::newRow("title") << ""
                           << "Flow Unit Analysis";
    QTest::newRow("OK tip") << "ok_button"
                            << "Launch upgridding process (close window)";
    QTest::newRow("Apply tip") << "apply_button"
                               << "Launch upgridding process (leave window open)";
    QTest::newRow("Cancel tip") << "cancel_button"
                                << "Cancel (close window)";
    QTest::newRow("Help tip") << "help_button"
                              << "Launch help";
    QTest::newRow("Advanced tip") << "advanced_button"
                                  << "Click here to display the advanced parameters";
    QTest::newRow("selector title") << "selector title"
                                    << "Stratigraphic grid";
    QTest::newRow("selector tip") << "selStraticomboBox"
                                  << "Specifies the grid that contains the properties to analyze.";
}

// The texts a user only sees on the title bar or in a tool tip.
void TestFlowUnitDialog::hiddenTexts() {
    QFETCH(QString, object);
    QFETCH(QString, text);
    make_units_grid("g", {2, 2});
    g_open = open_dialog({{"sgrid", "g"}, {"for_sgrid", "g2"}});
    QWidget* window = g_open.shell->widget();
    // Stays empty if no widget has the requested name. The expected texts are all non-empty, so a
    // renamed widget fails the comparison instead of causing a null access.
    QString shown;
    if (object.isEmpty())
        shown = window->windowTitle();
    else if (object == "selector title")
        shown = g_open.widget->getSGridSelector()->label()->text();
    else if (QWidget* w = window->findChild<QWidget*>(object))
        shown = w->toolTip();
    QCOMPARE(shown, text);
}

void TestFlowUnitDialog::initWithoutWidget() {
    // build_shell is deliberately not called, so the dialog has no panel when init runs. init must
    // report this as an internal message and return without touching the panel.
    OQFlowUnitDialog dialog;
    Orvane::ICommandStub args;
    dialog.init(&args);
    const auto& m = messages().back();
    QCOMPARE(m.level, Orvane::MessageLevel::Internal);
    QCOMPARE(m.text, std::string("Pointer is nil: flow_unit_panel_\n"));
    QCOMPARE(m.source, std::string("xmflowunit"));
}

void TestFlowUnitDialog::coarseningCommand_data() {
    QTest::addColumn<bool>("faultBlocks");
    QTest::addColumn<bool>("copyRegions");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("model");
    QTest::addColumn<QString>("tail");
    // The sections are zero-based first and last layers of each flow unit with more than one
    // layer. Units {1, 1, 2, 3, 3, 3} give 0+1 and 3+5, and the single layer 2 is left out. The
    // text is compared exactly, including the two blanks at the end of this part.
    const QString head =
        "orvane sgrid_merge_multiple_sections name g2 sgrid g direction \"vertical\" sections "
        "0+1+3+5 copy_properties 0 property_sections -1  ";
    QTest::newRow("percentage of fine cells")
        << true << true << 1 << "50" << false
        << head +
               "copy_fb_regions 1 copy_regions 1 regions all_regions region_mode 1 percentile "
               "50 copy_style 1 model_info 0\n";
    // The button id is not the region_mode written to the command: buttons 0, 1, 2 and 3 give
    // modes 0, 1, 3 and 2. A percentile other than 0 is written only for buttons 1 and 3, which
    // have a field of their own.
    QTest::newRow("most probable")
        << true << true << 2 << "50" << false
        << head +
               "copy_fb_regions 1 copy_regions 1 regions all_regions region_mode 3 percentile "
               "0 copy_style 1 model_info 0\n";
    QTest::newRow("percentage of fine cell volume")
        << true << true << 3 << "12.5" << false
        << head +
               "copy_fb_regions 1 copy_regions 1 regions all_regions region_mode 2 percentile "
               "12.5 copy_style 1 model_info 0\n";
    QTest::newRow("all original cells")
        << true << true << 0 << "50" << false
        << head +
               "copy_fb_regions 1 copy_regions 1 regions all_regions region_mode 0 percentile "
               "0 copy_style 1 model_info 0\n";
    // With both region options off, the regions, region_mode and percentile arguments disappear
    // from the command altogether rather than being sent with defaults.
    QTest::newRow("no regions, stratigraphic model")
        << false << false << 1 << "50" << true
        << head + "copy_fb_regions 0 copy_regions 0 copy_style 1 model_info 1\n";
}

void TestFlowUnitDialog::coarseningCommand() {
    QFETCH(bool, faultBlocks);
    QFETCH(bool, copyRegions);
    QFETCH(int, button);
    QFETCH(QString, value);
    QFETCH(bool, model);
    QFETCH(QString, tail);
    make_units_grid("g", {2, 1, 3});
    g_open = open_dialog({{"sgrid", "g"}, {"for_sgrid", "g2"}});
    OQFlowUnitDialog* d = g_open.dialog;
    set_units(g_open.widget, {1, 1, 2, 3, 3, 3});
    d->faultBlockCheckBox()->setChecked(faultBlocks);
    d->copyRegionsCheckBox()->setChecked(copyRegions);
    // Buttons 0 and 2 have no percentage field, so their value is typed into the fine cell field
    // all the same. The rows expect percentile 0 despite the 50 typed there, which shows that an
    // unused field does not leak into the command.
    press_mode(d, button);
    (button == 3 ? d->fineVolumeField() : d->fineCellField())->setText(value);
    d->stratigraphicModelCheckBox()->setChecked(model);
    QVERIFY2(d->apply(), message_dump().c_str());
    QCOMPARE(QString::fromStdString(commands().back()), tail);
    // Only the last two titles are compared, so jobs started earlier do not matter.
    const auto& titles = Orvane::PercentageJobTracer::titles();
    QCOMPARE(std::vector<std::string>(titles.end() - 2, titles.end()),
             (std::vector<std::string>{"Creating command...", "Merging g into g2"}));
}

void TestFlowUnitDialog::cancelledApplySendsNothing_data() {
    QTest::addColumn<int>("cancelAt");
    // Three flow units: reports 1-3 check them, 4-6 list their groups for the command.
    QTest::newRow("checking the units") << 2;
    QTest::newRow("listing the groups") << 5;
}

void TestFlowUnitDialog::cancelledApplySendsNothing() {
    QFETCH(int, cancelAt);
    make_units_grid("g", {2, 1, 3});
    g_open = open_dialog({{"sgrid", "g"}, {"for_sgrid", "g2"}});
    set_units(g_open.widget, {1, 1, 2, 3, 3, 3});
    // Counted after opening, so that only commands sent by apply can change the number.
    const size_t sent = commands().size();
    Durvex::Test::ScriptedProgress progress(cancelAt);
    QVERIFY(!g_open.dialog->apply());
    // Shows that apply failed because of the scripted cancellation and not because some other
    // check refused the input.
    QVERIFY(progress.cancelled());
    QCOMPARE(commands().size(), sent);
    QVERIFY(!Orvane::DarezerLib::instance()->exists("g2"));
    QCOMPARE(messages_at(Orvane::MessageLevel::Warning).size(), size_t(1));
}

void TestFlowUnitDialog::dialogModeBuildsTheGrid() {
    Orvane::SGrid* source = make_units_grid("g", {2, 1, 3});
    g_open = open_dialog({{"sgrid", "g"}, {"for_sgrid", "g2"}});
    set_units(g_open.widget, {1, 1, 2, 3, 3, 3});
    QVERIFY2(g_open.dialog->apply(), message_dump().c_str());
    Orvane::SGrid* target = Orvane::DarezerLib::instance()->find_sgrid("g2");
    QVERIFY2(target, message_dump().c_str());
    // The six source layers collapse to one layer per flow unit, hence 3 cells in the vertical
    // direction, which is index 2.
    QCOMPARE(target->cells(2), 3);
    // back() on an empty list is undefined, so an empty list is turned into a null pointer, which
    // passes through the cast and fails the check below. A record of another type ends the same
    // way.
    auto* activity = dynamic_cast<Orvane::SGridUpgriddingActivityData*>(
        target->activities().empty() ? nullptr : target->activities().back());
    QVERIFY(activity);
    QCOMPARE(activity->source_name(), std::string("g"));
    // Each modification holds the first layer, the last layer and their count, counted from 1. The
    // pairs 0+1 and 3+5 of the command thus become {1, 2, 2} and {4, 6, 3}; layer 3, alone in its
    // unit, has no entry.
    QCOMPARE(activity->data().get_modifications(2), (Mods{{1, 2, 2}, {4, 6, 3}}));
    // The analysis stays on the source grid, and a fresh name is proposed.
    QCOMPARE(g_open.widget->getSGrid(), source);
    QCOMPARE(g_open.widget->numFlowUnits(), 3);
    QCOMPARE(g_open.widget->getNewSGridLineEdit()->text(), QString("g2_0"));
}

void TestFlowUnitDialog::emptiedPercentageField() {
    make_units_grid("g", {2, 1, 3});
    g_open = open_dialog({{"sgrid", "g"}, {"for_sgrid", "g2"}});
    set_units(g_open.widget, {1, 1, 2, 3, 3, 3});
    // Mode 3 makes the volume field the one that is read, so emptying it must stop apply before a
    // merge command is sent. The message names the option so the user knows which field to fill.
    press_mode(g_open.dialog, 3);
    g_open.dialog->fineVolumeField()->clear();
    QVERIFY(!g_open.dialog->apply());
    // rfind with position 0 matches only at the start of the string, so this rejects merge
    // commands while allowing other commands in the log.
    for (const std::string& c : commands()) QVERIFY(c.rfind("orvane sgrid_merge", 0) != 0);
    QCOMPARE(messages_at(Orvane::MessageLevel::Fatal).back(),
             std::string("Please type a number in the percentile field of \"Percentage of fine "
                         "cell volume\"\n"));
    QVERIFY(!Orvane::DarezerLib::instance()->find_sgrid("g2"));
}

void TestFlowUnitDialog::typedNameIsKeptAndCheckedAtApply() {
    make_units_grid("Reservoir", {2, 2});
    g_open = open_dialog({{"sgrid", "Reservoir"}});
    QLineEdit* edit = g_open.widget->getNewSGridLineEdit();
    // Opening proposes a free name made of the grid's; typing is never rewritten.
    QCOMPARE(edit->text(), QString("Reservoir_0"));
    edit->clear();
    // Real key events pass through each partial text, including "Reservoir", which is the name of
    // the existing grid. If a taken name were replaced during typing, the final text would differ.
    QTest::keyClicks(edit, "Reservoir_fu");
    QCOMPARE(edit->text(), QString("Reservoir_fu"));
    QCOMPARE(g_open.widget->newGridName(), QString("Reservoir_fu"));

    // Taken between typing and Apply: refused, nothing sent, the other grid keeps its records.
    set_units(g_open.widget, {1, 1, 2, 2});
    Orvane::SGrid* other = make_units_grid("Reservoir_fu", {1});
    // The guarded pointer turns null when the dialog is deleted. Checking it after flush_deletions
    // proves that the refused OK left the window open, which the raw pointer in g_open could not
    // show.
    QPointer<OQFlowUnitDialog> dialog = g_open.dialog;
    g_open.shell->widget()->findChild<QPushButton*>("ok_button")->click();
    flush_deletions();
    QVERIFY(dialog);
    for (const std::string& c : commands()) QVERIFY(c.rfind("orvane sgrid_merge", 0) != 0);
    QCOMPARE(messages_at(Orvane::MessageLevel::Fatal).back(),
             std::string("The new SGrid name \"Reservoir_fu\" is already used by another "
                         "object: please type another name.\n"));
    QVERIFY(other->activities().empty());
}

void TestFlowUnitDialog::editModeRecordsAndExtends_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("free name") << "t";
    // The usual case: the target is the grid being edited, a name in use.
    QTest::newRow("the edited grid") << "g";
}

void TestFlowUnitDialog::editModeRecordsAndExtends() {
    QFETCH(QString, target);
    Orvane::SGrid* grid = make_units_grid("g", {3, 4});
    g_open = open_dialog({{"mode", "edit"}, {"sgrid", "g"}, {"for_sgrid", target.toStdString()}});
    OQFlowUnitDialog* d = g_open.dialog;
    QVERIFY(!d->isDialogMode());
    QVERIFY(g_open.widget->gridChoiceArea()->isHidden());
    QVERIFY(!g_open.widget->getSGridSelector()->isEnabled());
    QVERIFY(!g_open.widget->getNewSGridLineEdit()->isEnabled());
    QVERIFY(d->advancedButton()->isHidden());
    QCOMPARE(g_open.widget->numKLayers(), 7);

    // Rows 3 to 6 form one flow unit: modification (2, 4, 7, 4).
    set_units(g_open.widget, {1, 1, 2, 3, 3, 3, 3});
    const size_t sent = commands().size();
    QVERIFY2(d->apply(), message_dump().c_str());
    QCOMPARE(commands().size(), sent);  // nothing is built in edit mode
    // The record is looked up on the edited grid by a name made of the target and the number of
    // flow units: target "t" with three units gives "t_3_funits".
    auto* activity = dynamic_cast<Orvane::SGridGridCoarseningModificationActivityData*>(
        Orvane::SGridGridCoarseningModificationActivityData::get_coarsening_activity(
            grid, target.toStdString() + "_3_funits"));
    QVERIFY(activity);
    QCOMPARE(g_open.widget->getNewSGridLineEdit()->text(), target);
    QCOMPARE(activity->grid_coarsening_data()->get_modifications(2), (Mods{{1, 2, 2}, {4, 7, 4}}));

    // Another grouping with as many flow units extends the same record.
    set_units(g_open.widget, {1, 1, 1, 2, 2, 3, 3});
    QVERIFY2(d->apply(), message_dump().c_str());
    QCOMPARE(activity->grid_coarsening_data()->get_modifications(2),
             (Mods{{1, 2, 2}, {4, 7, 4}, {1, 3, 3}, {4, 5, 2}, {6, 7, 2}}));
    QCOMPARE(int(grid->activities().size()), 1);
    // Unlike dialog mode, which moves on to a free name after building, edit mode keeps the
    // target, so that the next apply finds the same record.
    QCOMPARE(g_open.widget->getNewSGridLineEdit()->text(), target);
    QCOMPARE(g_open.widget->newGridName(), target);
}

void TestFlowUnitDialog::editModeProposesNoName() {
    make_units_grid("g", {2, 2});
    g_open = open_dialog({{"mode", "edit"}, {"sgrid", "g"}});
    // Without for_sgrid, edit mode leaves the name empty where dialog mode would propose "g_0".
    // Apply then refuses, even though the grouping itself is valid.
    QCOMPARE(g_open.widget->getNewSGridLineEdit()->text(), QString());
    set_units(g_open.widget, {1, 1, 2, 2});
    QVERIFY(!g_open.dialog->apply());
    QCOMPARE(messages_at(Orvane::MessageLevel::Fatal).back(),
             std::string("Please provide a new SGrid name.\n"));
}

void TestFlowUnitDialog::editModeRefusesAnotherKind() {
    Orvane::SGrid* grid = make_units_grid("g", {2, 2});
    // Two flow units and target "t" lead to the name "t_2_funits", which this record already
    // occupies. Apply must report an error and neither replace the record nor add a second one.
    grid->add_activity(std::make_unique<OtherActivity>("t_2_funits"));
    g_open = open_dialog({{"mode", "edit"}, {"sgrid", "g"}, {"for_sgrid", "t"}});
    set_units(g_open.widget, {1, 1, 2, 2});
    QVERIFY(!g_open.dialog->apply());
    QCOMPARE(messages_at(Orvane::MessageLevel::Error).back(),
             std::string("Could not create the upgridding activity.\n"));
    QCOMPARE(int(grid->activities().size()), 1);
}

void TestFlowUnitDialog::okCancelHelp() {
    make_units_grid("g", {2, 2});
    g_open = open_dialog({{"sgrid", "g"}, {"for_sgrid", "g2"}});
    // Both pointers are guarded because OK and Cancel delete the objects later; they become null
    // once the pending deletions have run.
    QPointer<OQFlowUnitDialog> dialog = g_open.dialog;
    QPointer<QWidget> window = g_open.shell->widget();

    g_open.shell->widget()->findChild<QPushButton*>("help_button")->click();
    QCOMPARE(Orvane::XMHelpManager::instance()->topics().back(),
             std::string("help:?context=ReservoirProduction&topic=dox_FlowUnitAnalysis"));

    // Every layer its own flow unit: nothing to merge, OK keeps the window.
    g_open.shell->widget()->findChild<QPushButton*>("ok_button")->click();
    flush_deletions();
    QVERIFY(dialog);
    QCOMPARE(messages_at(Orvane::MessageLevel::Fatal).back(),
             std::string("There are not enough sections to merge.\n"));
    QVERIFY(commands().empty());

    // Two units of two layers each give groups to merge, so this time OK builds g2 and closes the
    // window. The dialog, the window and the shell's registered name must all be gone.
    set_units(g_open.widget, {1, 1, 2, 2});
    g_open.shell->widget()->findChild<QPushButton*>("ok_button")->click();
    flush_deletions();
    QVERIFY(!dialog);
    QVERIFY(!window);
    QVERIFY(Orvane::DarezerLib::instance()->find_sgrid("g2"));
    QVERIFY(!Orvane::XMQShell::find("SGridFlowUnitShell"));

    // g_open can be overwritten here because the first dialog has already been destroyed by OK. No
    // units are set this time, as Cancel has to close the window whatever the grouping is.
    g_open = open_dialog({{"sgrid", "g"}});
    dialog = g_open.dialog;
    g_open.shell->widget()->findChild<QPushButton*>("cancel_button")->click();
    flush_deletions();
    QVERIFY(!dialog);
}

void TestFlowUnitDialog::escapeClosesTheWindow() {
    make_units_grid("g", {2, 2});
    g_open = open_dialog({{"sgrid", "g"}});
    QPointer<OQFlowUnitDialog> dialog = g_open.dialog;
    QPointer<QWidget> window = g_open.shell->widget();
    window->show();
    // Closing by key does not go through the dialog's buttons, yet it must leave the same state as
    // a successful OK: dialog and window deleted, and the shell no longer found by name.
    QTest::keyClick(window, Qt::Key_Escape);
    flush_deletions();
    QVERIFY(!dialog);
    QVERIFY(!window);
    QVERIFY(!Orvane::XMQShell::find("SGridFlowUnitShell"));
}

void TestFlowUnitDialog::advancedSection() {
    make_units_grid("g", {2, 2});
    g_open = open_dialog({{"sgrid", "g"}});
    OQFlowUnitDialog* d = g_open.dialog;
    QWidget* window = g_open.shell->widget();
    const QSize before = window->size();
    d->advancedButton()->toggle();
    QVERIFY(!d->extension()->isHidden());
    // The window is enlarged while the section is open, so folding it must bring back the size
    // remembered from before it was opened. Merely subtracting the height of the section would not
    // restore the width.
    window->resize(before + QSize(50, 120));
    d->advancedButton()->toggle();
    QVERIFY(d->extension()->isHidden());
    QCOMPARE(window->size(), before);

    // Mode 3 hands input over to the volume field, and mode 2, which takes no percentage, disables
    // both fields.
    press_mode(d, 3);
    QVERIFY(!d->fineCellField()->isEnabled());
    QVERIFY(d->fineVolumeField()->isEnabled());
    press_mode(d, 2);
    QVERIFY(!d->fineCellField()->isEnabled());
    QVERIFY(!d->fineVolumeField()->isEnabled());
    // Switching region copying off disables the region list and the mode buttons, with button 0
    // checked as a sample; switching it on again must bring the list back.
    d->copyRegionsCheckBox()->setChecked(false);
    QVERIFY(!d->regionsList()->isEnabled());
    QVERIFY(!d->regionModeGroup()->button(0)->isEnabled());
    d->copyRegionsCheckBox()->setChecked(true);
    QVERIFY(d->regionsList()->isEnabled());
}
