/*
 * Runs the upscale and downscale dialogs from typed input to finished grid and checks what the
 * host ends up with. A test makes grids by name, opens a dialog on one, sets rows and a new name,
 * and presses a button. That starts a chain of one command per enabled axis, in which all but the
 * last write a temporary grid. The checks then read state shared through the host: the object
 * registry, the command log and the message log. init() and cleanup() reset the host around each
 * data row, while the verbs are registered once in initTestCase().
 */
#include "TestResizeChain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "GridVerbs.h"
#include "HostFixture.h"
#include "Logger.h"
#include "OQGObjSelector.h"
#include "OQMultiComboBox.h"
#include "OQSGDownscaleDialog.h"
#include "OQSGUpscaleDialog.h"
#include "ResizeDriver.h"
#include "SGrid.h"
#include "SGridDowngriddingActivityData.h"
#include "SGridMergeVerb.h"
#include "SGridSubdivideVerb.h"
#include "SGridUpgriddingActivityData.h"
#include "SectionDialogDriver.h"
#include "TestGrids.h"
#include "XMQShell.h"

using namespace Durvex;
using namespace Durvex::Test;
using Orvane::LayerInfo;
using Orvane::MessageLevel;

namespace {

// Adds up the cell volumes one by one. Merging or splitting cells leaves the outer box alone, so
// the sum has to survive a resize apart from rounding.
double total_volume(const Orvane::SGrid& grid) {
    double volume = 0;
    for (int k = 0; k < grid.cells(2); ++k)
        for (int j = 0; j < grid.cells(1); ++j)
            for (int i = 0; i < grid.cells(0); ++i) volume += grid.geometry().cell_volume(i, j, k);
    return volume;
}

void select_all(OQSGSectionDialog* dialog, const char* list) {
    content(dialog)->findChild<Orvane::OQMultiComboBox*>(list)->setSelectedTexts(
        {QString(list) == "properties" ? "all_properties" : "all_regions"});
}

// Same box, same volume.
void compare_extent(const Orvane::SGrid& a, const Orvane::SGrid& b) {
    // A failed check in here returns from this helper alone: the test is marked as failed, but the
    // caller goes on with its next line.
    Orvane::Point3 lo_a, hi_a, lo_b, hi_b;
    a.geometry().bounds(lo_a, hi_a);
    b.geometry().bounds(lo_b, hi_b);
    QCOMPARE(lo_a.x, lo_b.x);
    QCOMPARE(hi_a.y, hi_b.y);
    QCOMPARE(hi_a.z, hi_b.z);
    // The limit scales with the volume, because sums over very different cell counts, such as 960
    // fine cells against 24 coarse ones, round differently.
    QVERIFY(std::abs(total_volume(a) - total_volume(b)) < 1e-6 * total_volume(a));
}

}  // namespace

void TestResizeChain::initTestCase() {
    register_grid_commands();
}

void TestResizeChain::init() {
    reset_host();
}

// Windows go first: closing one that paints sections sends a command, as
// escape_closes_the_window() shows, and that belongs before the reset.
void TestResizeChain::cleanup() {
    close_all_windows();
    reset_host();
}

void TestResizeChain::coarsen_then_refine_along_several_axes() {
    // Two units of four layers, so that the K groups of four used below end exactly on the unit
    // boundary.
    Orvane::SGrid* fine =
        make_grid("fine", 12, 10, 8, {LayerInfo("upper", 4), LayerInfo("lower", 4)});
    add_linear_property(fine, "poro", "porosity", 0.01, 0.0, 0.001, 0.1);
    add_layer_region(fine, "top_layers", 0, 3);

    // Coarsen: I by 3, J by 4 with a trailing pair, K by 4 inside each unit.
    auto* up = open_upscale("fine");
    set_new_name(up, "coarse");
    content(up)->findChild<QCheckBox*>("copy_properties")->setChecked(true);
    select_all(up, "properties");
    select_all(up, "regions");
    set_merge_rows(up, 0, {{1, 12, 3, 2}});
    set_merge_rows(up, 1, {{1, 10, 4, 0}});
    set_merge_rows(up, 2, {{1, 8, 4, 0}});
    QCOMPARE(plain_cell_counts(up, true), (QStringList{"4", "3", "2", "24"}));
    click(up, "OK");
    flush_deletions();
    QVERIFY2(texts_at(MessageLevel::Error).isEmpty(), message_dump().c_str());

    Orvane::SGrid* coarse = Orvane::DarezerLib::instance()->find_sgrid("coarse");
    QVERIFY(coarse);
    QCOMPARE((QList<int>{coarse->cells(0), coarse->cells(1), coarse->cells(2)}),
             (QList<int>{4, 3, 2}));
    compare_extent(*fine, *coarse);
    // Node planes stay at the group bounds: the second coarse column starts at x = 30, the
    // last row of J spans the trailing pair (y = 80 to 100).
    QCOMPARE(coarse->geometry().corner(1, 0, 0, 0).x - coarse->geometry().corner(0, 0, 0, 0).x,
             30.0);
    QCOMPARE(coarse->geometry().corner(0, 2, 0, 2).y - coarse->geometry().corner(0, 2, 0, 0).y,
             20.0);
    QVERIFY(coarse->find_property("poro"));
    QVERIFY(coarse->find_region("top_layers"));
    QVERIFY(coarse->sgrid_activity_model());
    // The cast gives null when the first activity is of another type, hence the check before it is
    // used.
    auto* upgridding =
        dynamic_cast<Orvane::SGridUpgriddingActivityData*>(coarse->activities().at(0));
    QVERIFY(upgridding);
    // The record has to name the grid picked in the dialog, although the last command of the chain
    // read a temporary.
    QCOMPARE(upgridding->source_name(), std::string("fine"));
    QCOMPARE(Orvane::describe_coarsening(upgridding->data()),
             std::string("I 1-12/3, J 1-10/4, K 1-8/4"));

    // Refine the coarse grid back along I, J and K.
    auto* down = open_downscale("coarse");
    set_new_name(down, "refined");
    set_subdivide_rows(down, 0, {{1, 4, 3, "", ""}});
    set_subdivide_rows(down, 1, {{2, 3, 2, "", ""}});
    set_subdivide_rows(down, 2, {{1, 2, 4, "", ""}});
    QCOMPARE(plain_cell_counts(down, true), (QStringList{"12", "5", "8", "480"}));
    click(down, "OK");
    flush_deletions();
    QVERIFY2(texts_at(MessageLevel::Error).isEmpty(), message_dump().c_str());

    Orvane::SGrid* refined = Orvane::DarezerLib::instance()->find_sgrid("refined");
    QVERIFY(refined);
    QCOMPARE((QList<int>{refined->cells(0), refined->cells(1), refined->cells(2)}),
             (QList<int>{12, 5, 8}));
    compare_extent(*coarse, *refined);
    // Cutting the first coarse column, 30 wide, into three brings back the fine node plane at x =
    // 10.
    QCOMPARE(refined->geometry().corner(1, 0, 0, 0).x, fine->geometry().corner(1, 0, 0, 0).x);
    QVERIFY(refined->find_property("poro"));
    auto* downgridding =
        dynamic_cast<Orvane::SGridDowngriddingActivityData*>(refined->activities().at(0));
    QVERIFY(downgridding);
    QCOMPARE(downgridding->source_name(), std::string("coarse"));
    QCOMPARE(downgridding->data().get_modifications(1).at(0).amount, 2);
    // Each chain ran over three axes and so went through temporaries; none of them may be left in
    // the registry.
    QCOMPARE(object_names(), (QStringList{"coarse", "fine", "refined"}));
}

namespace {

// Opens the upscaling or downscaling dialog on "g" with the name "G" typed and rows on I and K,
// so that the chain goes through one temporary.
OQSGSectionDialog* open_two_axis_chain(bool upscale) {
    if (upscale) {
        OQSGUpscaleDialog* dialog = open_upscale("g");
        set_new_name(dialog, "G");
        set_merge_rows(dialog, 0, {{1, 4, 2, 1}});
        set_merge_rows(dialog, 2, {{1, 2, 2, 1}});
        return dialog;
    }
    OQSGDownscaleDialog* dialog = open_downscale("g");
    set_new_name(dialog, "G");
    set_subdivide_rows(dialog, 0, {{1, 2, 2, "", ""}});
    set_subdivide_rows(dialog, 2, {{1, 1, 2, "", ""}});
    return dialog;
}

// Picks the resize and destroy commands out of the log in the order they were sent, leaving out
// others such as painting. rfind() with position 0 can match only at the start, so it works as a
// starts-with test.
QStringList sent_grid_commands() {
    QStringList out;
    for (const std::string& c : commands())
        if (c.rfind("orvane sgrid_", 0) == 0 || c.rfind("orvane destroy", 0) == 0)
            out << QString::fromStdString(c);
    return out;
}

}  // namespace

void TestResizeChain::chain_names_data() {
    QTest::addColumn<bool>("upscale");
    QTest::newRow("upscaling") << true;
    QTest::newRow("downscaling") << false;
}

// Occupies the name the chain would use for its first temporary, so that the chain has to move on
// to the same name with "_0" added. The second half checks that the new name is looked up again
// when a button is pressed, not only while it is typed.
void TestResizeChain::chain_names() {
    QFETCH(bool, upscale);
    const QString temporary = upscale ? "_tmpobj_G_up1" : "_tmpobj_G_down1";
    const QString verb = upscale ? "merge" : "subdivide";
    make_grid("g", 6, 5, 4);
    // The user's own object bears the name the chain would take for its temporary.
    make_grid(temporary.toStdString(), 2, 2, 2);
    OQSGSectionDialog* dialog = open_two_axis_chain(upscale);
    click(dialog, "Apply");
    QVERIFY2(Orvane::DarezerLib::instance()->find_sgrid("G"), message_dump().c_str());
    const QStringList sent = sent_grid_commands();
    // Two axes need two resize commands, from g to the temporary and from there to G, followed by
    // one destroy.
    QCOMPARE(sent.size(), 3);
    QVERIFY2(sent[0].startsWith("orvane sgrid_" + verb + "_multiple_sections name " + temporary +
                                "_0 sgrid g "),
             qPrintable(sent[0]));
    QVERIFY(sent[1].contains(" name G sgrid " + temporary + "_0 "));
    QCOMPARE(sent[2], "orvane destroy objects " + temporary + "_0");
    const Orvane::SGrid* own = Orvane::DarezerLib::instance()->find_sgrid(temporary.toStdString());
    QVERIFY(own);
    QCOMPARE(own->cells(0), 2);
    // The names are expected in byte order: "G" before the underscore, and the underscore before
    // "g".
    QCOMPARE(object_names(), (QStringList{"G", temporary, "g"}));
    // The name field proposes a fresh name.
    QCOMPARE(dialog->new_name_edit()->text(), QString("G_0"));

    // A name taken between typing and Apply is refused: nothing is sent, the other object
    // keeps its records, OK keeps the window open.
    set_new_name(dialog, "H");
    make_grid("H", 3, 3, 3);
    // Counted after make_grid(), so that a difference later on can come only from the two clicks.
    const size_t before = commands().size();
    click(dialog, "Apply");
    click(dialog, "OK");
    flush_deletions();
    QCOMPARE(commands().size(), before);
    const QString fatal =
        "The new sgrid name \"H\" is already used by another object: please "
        "type another name\n";
    // Apply and OK make the same check, so the same message is expected once for each click.
    QCOMPARE(texts_at(MessageLevel::Fatal), (QStringList{fatal, fatal}));
    QVERIFY(Orvane::DarezerLib::instance()->find_sgrid("H")->activities().empty());
    QCOMPARE(dialog->new_name_edit()->text(), QString("H"));
    QVERIFY(Orvane::XMQShell::find(upscale ? "SgridUpscaleShell" : "SgridDownscaleShell"));
}

// Swaps the resize verb for one that fails on the chain's temporary, then checks that the dialog
// stops there: one command sent, no destroy, no new object, and the window left open with the
// typed name.
void TestResizeChain::refused_command_records_nothing() {
    QFETCH(bool, upscale);
    make_grid("g", 6, 5, 4);
    OQSGSectionDialog* dialog = open_two_axis_chain(upscale);
    // The host refuses the first command of the chain: nothing follows, nothing is destroyed
    // since the chain made nothing.
    const std::string verb =
        upscale ? "sgrid_merge_multiple_sections" : "sgrid_subdivide_multiple_sections";
    // Both branches are turned into a CommandVerb so that the conditional has a single type. The
    // real function is kept for the wrapper to call.
    const Orvane::CommandVerb real = upscale ? Orvane::CommandVerb(Orvane::SGridMergeVerb::run)
                                             : Orvane::CommandVerb(Orvane::SGridSubdivideVerb::run);
    // Refuses a command whose "name" argument starts with "_tmpobj_G" and passes the others on.
    // The real verb is captured by value, so the registered function does not depend on a local of
    // this test.
    Orvane::CommandLib::instance()->register_verb(verb, [real](const Orvane::Command& command) {
        const auto name = std::find(command.args.begin(), command.args.end(), "name");
        if (name + 1 < command.args.end() && (name + 1)->rfind("_tmpobj_G", 0) == 0) {
            Orvane::Logger::error("refused\n");
            return false;
        }
        return real(command);
    });
    click(dialog, "OK");
    flush_deletions();
    // A failed check below returns at once, so the real verbs are registered again here and not at
    // the end of the test.
    Orvane::register_grid_verbs();

    const QStringList sent = sent_grid_commands();
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent[0].contains(" name _tmpobj_G_"));
    QCOMPARE(object_names(), QStringList{"g"});
    // contains() compares whole entries, newline included. It is used instead of an exact list
    // because the wrapper logs an error of its own.
    QVERIFY(texts_at(MessageLevel::Error)
                .contains(upscale ? "Could not create Upgridding activity\n"
                                  : "Could not create Downgridding activity\n"));
    QVERIFY(Orvane::XMQShell::find(upscale ? "SgridUpscaleShell" : "SgridDownscaleShell"));
    QCOMPARE(dialog->new_name_edit()->text(), QString("G"));
}

// Follows the name field through proposals, typing and grid changes: a typed name stays when
// another grid is picked, while a proposal is replaced by one made from the new grid's name.
void TestResizeChain::names_are_kept_as_typed() {
    QFETCH(bool, upscale);
    make_grid("g", 6, 5, 4);
    make_grid("h", 6, 5, 4);
    // The two functions return different pointer types, so one side is cast to the common base to
    // give the conditional a type.
    OQSGSectionDialog* dialog =
        upscale ? static_cast<OQSGSectionDialog*>(open_upscale("g")) : open_downscale("g");
    QLineEdit* edit = dialog->new_name_edit();
    // Opening proposes a free name made of the grid's.
    QCOMPARE(edit->text(), QString("g_0"));
    edit->clear();
    // Simulated keys make the line edit report an edit by the user, which setText() would not do.
    QTest::keyClicks(edit, "g2");
    QCOMPARE(edit->text(), QString("g2"));
    // Another grid keeps a typed name, and replaces a proposal.
    dialog->grid_selector()->setCurrentText("h");
    QCOMPARE(edit->text(), QString("g2"));
    // An emptied field no longer counts as typed, so the next grid change fills in a proposal
    // again. That proposal, "g_0", is then free to give way to "h_0".
    edit->clear();
    dialog->grid_selector()->setCurrentText("g");
    QCOMPARE(edit->text(), QString("g_0"));
    dialog->grid_selector()->setCurrentText("h");
    QCOMPARE(edit->text(), QString("h_0"));
}

void TestResizeChain::escape_closes_the_window() {
    QFETCH(bool, upscale);
    make_grid("g", 6, 5, 4);
    // A QPointer becomes null when its object is deleted, so the checks below can see the deletion
    // without touching freed memory.
    QPointer<OQSGSectionDialog> dialog =
        upscale ? static_cast<OQSGSectionDialog*>(open_upscale("g")) : open_downscale("g");
    QPointer<QWidget> window = content(dialog);
    window->show();
    // With the sections painted, closing has something to undo, which the last check looks for in
    // the command log.
    content(dialog)->findChild<QCheckBox*>("show_sections")->setChecked(true);
    QTest::keyClick(window, Qt::Key_Escape);
    flush_deletions();
    QVERIFY(!dialog);
    QVERIFY(!window);
    QVERIFY(!Orvane::XMQShell::find(upscale ? "SgridUpscaleShell" : "SgridDownscaleShell"));
    // The painted sections went with it.
    QCOMPARE(QString::fromStdString(commands().back()),
             QString("orvane on Style g set attribute *sections value \" 3 1 0 0 2 0 0 3 0 0\";"
                     "orvane on Style g update ;orvane update all cameras"));
}
