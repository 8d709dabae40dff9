/*
 * Runs two upscaling commands and the quality check under a scripted progress, and checks what
 * they report and what they leave behind when cancelled. Qt Test calls init before each data row,
 * which resets the host and builds both grids anew, so no row sees another's results. The data
 * slot supplies the command, the expected texts and the steps to cancel at. The test slot then
 * runs the same command once per cancelling step and once to its end, comparing the names in
 * contents() with a list taken beforehand.
 */
#include <QTest>
#include <memory>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "HostFixture.h"
#include "SGrid.h"
#include "SGridActivityData.h"
#include "ScriptedProgress.h"
#include "TestGrids.h"
#include "VerbTests.h"

using namespace Durvex;

namespace {

// 12 x 12 x 12 fine cells of 10 x 10 x 1 with a checkerboard permeability, under 4 x 4 x 4 coarse
// cells of 30 x 30 x 3.
void make_grids() {
    Orvane::SGrid* fine = Test::make_grid("fine", 12, 12, 12);
    Orvane::GridProperty* k = fine->add_property("k", "permeability");
    Orvane::GridProperty* phi = fine->add_property("phi", "porosity");
    // Porosity runs through seven values from 0.10 to 0.16.
    for (size_t c = 0; c < fine->cell_count(); ++c) {
        k->values()[c] = c % 2 ? 400.0f : 10.0f;
        phi->values()[c] = 0.1f + 0.01f * float(c % 7);
    }
    // The 4 x 4 x 4 cells make the 64 that the expected end labels count. Both grids span 120 x
    // 120 x 12.
    Orvane::DarezerLib::instance()->add(std::make_unique<Orvane::SGrid>(
        "coarse", Orvane::SGridGeometry::box(4, 4, 4, 30.0, 30.0, 3.0, 1000.0)));
}

// What a command may add to either grid: properties, regions, activity records.
std::vector<std::string> contents() {
    // The entries hold names, not values, and list the fine grid before the coarse one, so two
    // lists are equal when nothing was added, removed or reordered.
    std::vector<std::string> names;
    for (const char* name : {"fine", "coarse"}) {
        const Orvane::SGrid* g = Orvane::DarezerLib::instance()->find_sgrid(name);
        for (const std::string& p : g->names("properties")) names.push_back("property " + p);
        for (const std::string& r : g->names("regions")) names.push_back("region " + r);
        for (const auto* a : g->activities()) names.push_back("activity " + a->name());
    }
    return names;
}

}  // namespace

// The upscale commands report coarse cells done, the quality check its stages; cancelled, each
// stops with both grids as they were.
class UpscaleProgressTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        Test::reset_host();
        Durvex_upscaling_init::initialize();
        make_grids();
    }
    void cleanup() { Durvex_upscaling_init::terminate(); }

    void reportsAndCancels_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("end");  // the last label after the title
        QTest::addColumn<std::vector<int>>("cancelAt");
        // Cancelling at the first, a middle and the last of the 64 coarse cells: even after the
        // last cell is done, a cancelled command must still write nothing.
        const std::vector<int> cells{1, 32, 64};
        const QString tail = " create_region_if_problems 1";
        QTest::newRow("flow-based permeability")
            << "orvane on SGrid fine upscale_permeability fine_Perm_I k fine_Perm_J k "
               "fine_Perm_K k Coarse coarse coarse_Perm_I PermI coarse_Perm_J PermJ "
               "coarse_Perm_K PermK mapper \"geometric\" upscaler \"DiagTensor\" boundary "
               "Confined" +
                   tail
            << "Upscaling permeability onto coarse"
            << ": 64 of 64 coarse cells" << cells;
        QTest::newRow("streamed porosity")
            << "orvane on SGrid fine upscale_porosity fine_porosity phi Coarse coarse "
               "coarse_porosity porosity mapper \"geometric\" upscaler \"Power\" power 1" +
                   tail
            << "Upscaling porosity onto coarse"
            << ": 64 of 64 coarse cells" << cells;
        // The fine grid stands in for the coarse one too, so k serves on both sides and no
        // upscaling has to run first.
        QTest::newRow("quality check")
            << "orvane on SGrid fine upscaling_qc coarse fine fine_Perm_I k fine_Perm_J k "
               "fine_Perm_K k coarse_Perm_I k coarse_Perm_J k coarse_Perm_K k"
            << "Checking the upscaling of fine onto fine"
            << ": 4 of 4 stages" << std::vector<int>{1, 2, 4};
    }
    void reportsAndCancels() {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QString, end);
        QFETCH(std::vector<int>, cancelAt);
        const std::string line = command.toStdString();
        // Taken once, before the first run, and valid for each cancelled run because none of them
        // may change the grids.
        const std::vector<std::string> before = contents();
        const auto run = [&] {
            return Test::run_on_one_thread(
                [&] { return Orvane::CommandExecuterAction::execute(line); });
        };
        // The completed run adds properties to the coarse grid, so it has to come last: any
        // cancelled run after it would no longer match the earlier list. The value 0 stands for no
        // cancelling.
        cancelAt.push_back(0);  // at last uncancelled
        for (int at : cancelAt) {
            Test::ScriptedProgress progress(at);
            const bool ok = run();
            QCOMPARE(progress.reports().size(), size_t(1));
            const auto& report = progress.reports()[0];
            QCOMPARE(QString::fromStdString(report.title), title);
            if (at > 0) {
                QVERIFY(!ok);
                QVERIFY(progress.cancelled());
                QCOMPARE(contents(), before);
            } else {
                QVERIFY2(ok, Test::message_dump().c_str());
                // At least three advances show that the command reported on its way and not just
                // at the end; the last one must reach the announced number of steps.
                QVERIFY(report.advances.size() >= 3);
                QCOMPARE(report.advances.back(), report.steps);
                QCOMPARE(QString::fromStdString(report.labels.back()), title + end);
            }
        }
    }
};

int runUpscaleProgressTest(int argc, char** argv) {
    UpscaleProgressTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "UpscaleProgressTest.moc"
