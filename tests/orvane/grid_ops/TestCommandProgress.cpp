/*
 * Runs each long grid command once to its end and then three times with a cancel, under a
 * ScriptedProgress that records the reports and can stop at a chosen one. The full run gives the
 * number of reports, from which the cancel points are taken. After each cancel the registry names,
 * the file's bytes and the folder's list of files must equal those noted before. Import, both
 * exports, merging and subdividing go through the same steps.
 */
#include "TestCommandProgress.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "DarezerLib.h"
#include "GridOpsFixture.h"
#include "SGrid.h"
#include "SGridBuilder.h"
#include "ScriptedProgress.h"

using namespace Orvane;
namespace fx = GridOpsFixture;

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray contents(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Large enough that each command reports several times (the readers and writers report once
// per 65,536 values, the gathers once per slab).
void make_source() {
    // 64,000 cells have 512,000 corner depths, so at one report per 65,536 values the geometry
    // alone gives several.
    SGrid* g = SGridBuilder(40, 40, 40).cell_size(50, 50, 2).add("g");
    for (const char* name : {"PORO", "PERMX"}) {
        // The second letter tells the two names apart: PORO gets the kind porosity, PERMX
        // permeability.
        GridProperty* p = g->add_property(name, name[1] == 'O' ? "porosity" : "permeability");
        // Neighbouring cells differ, so there are no runs of equal values to shorten the output.
        for (size_t c = 0; c < g->cell_count(); ++c) p->values()[c] = 0.1f + float(c % 97);
    }
}

// On one thread the reports come in the same number and order on each run, so a cancel point
// counted in the full run is reached again in the cancelled one.
bool run_alone(const std::string& line) {
    return Durvex::Test::run_on_one_thread([&] { return fx::run(line); });
}

}  // namespace

void TestCommandProgress::init() {
    fx::reset();
    make_source();
}

// FILE is replaced by the path of the test's file. The file commands share that one file, which is
// why even the EGRID export has in.GRDECL in its title.
void TestCommandProgress::commands_report_and_cancel_cleanly_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("unit");
    QTest::newRow("import") << "orvane import_grdecl name h file \"FILE\""
                            << "Reading in.GRDECL"
                            << "bytes";
    QTest::newRow("export") << "orvane on SGrid g export_grdecl file \"FILE\""
                            << "Writing in.GRDECL"
                            << "values";
    QTest::newRow("export EGRID") << "orvane on SGrid g export_egrid file \"FILE\""
                                  << "Writing in.GRDECL"
                                  << "values";
    // The sections are pairs of first and last layer, counted from 0: 0 to 9, 10 to 19, 20 to 29
    // and 30 to 39.
    QTest::newRow("merge along K")
        << "orvane sgrid_merge_multiple_sections name m sgrid g direction \"vertical\" sections "
           "0+9+10+19+20+29+30+39 copy_properties 1 property_sections 0+10+20+30"
        << "Merging g into m"
        << "values";
    QTest::newRow("merge along I")
        << "orvane sgrid_merge_multiple_sections name m sgrid g direction \"first axis\" "
           "sections 0+9+10+19"
        << "Merging g into m"
        << "values";
    QTest::newRow("subdivide along K")
        << "orvane sgrid_subdivide_multiple_sections name s sgrid g direction \"vertical\" "
           "sections 0+1+proportional+1+5+2+proportional+1 copy_properties 1"
        << "Subdividing g into s"
        << "values";
}

void TestCommandProgress::commands_report_and_cancel_cleanly() {
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(QString, unit);
    const std::string file = path("in.GRDECL");
    // Written before every row: the import needs a file to read, and a cancelled export needs an
    // older file that it must not damage.
    QVERIFY2(fx::run("orvane on SGrid g export_grdecl file \"" + file + "\""),
             fx::last_error().c_str());
    const std::string line = command.replace("FILE", QString::fromStdString(file)).toStdString();

    // Uncancelled: one report of the command, advancing to its end.
    int reports = 0;
    {
        Durvex::Test::ScriptedProgress progress;
        QVERIFY2(run_alone(line), fx::last_error().c_str());
        QCOMPARE(progress.reports().size(), size_t(1));
        const auto& r = progress.reports()[0];
        QCOMPARE(QString::fromStdString(r.title), title);
        // With three or more reports the first, middle and last cancel points are different ones.
        QVERIFY2(r.advances.size() >= 3, qPrintable(QString::number(r.advances.size())));
        QVERIFY(std::is_sorted(r.advances.begin(), r.advances.end()));
        // The last advance must reach the announced number of steps, or the display would stop
        // short of its end.
        QCOMPARE(r.advances.back(), r.steps);
        QVERIFY(QString::fromStdString(r.labels.back()).endsWith(" " + unit));
        reports = progress.advances();
    }
    // What a cancelled run must leave as it is (an export has just replaced its files).
    const QByteArray old_file = contents(file);
    // Hidden files are listed too, so a temporary file left behind by a cancelled export would
    // show up.
    const QStringList files = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);

    // Cancelled at the first, a middle and the last report.
    fx::reset();
    // The full run may have added its result to the registry. Starting again from the source grid
    // alone makes the names below those from before the command; the files on disk stay.
    make_source();
    const std::vector<std::string> names = fx::registry_names();
    // With 9 reports the run is cancelled at 1, 5 and 9; even the last one must still undo
    // everything. There is no reset between the rounds, so each also needs the one before to have
    // left nothing.
    for (int at : {1, (reports + 1) / 2, reports}) {
        Durvex::Test::ScriptedProgress progress(at);
        QVERIFY2(!run_alone(line), qPrintable(QString("cancel at %1").arg(at)));
        QVERIFY(progress.cancelled());
        QCOMPARE(fx::registry_names(), names);
        QCOMPARE(contents(file), old_file);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), files);
    }
}
