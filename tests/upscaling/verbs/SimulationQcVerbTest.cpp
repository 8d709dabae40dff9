/*
 * Runs the simulation_qc command from its text form and judges it by the messages it reports, the
 * files it leaves and the record it stores on a grid; one test calls the deck copy directly. A
 * temporary folder shared by the whole class holds the decks, the fake simulator's bin folder and
 * a tmp folder that TMPDIR points to. A typical test installs a simulator, executes the command,
 * then looks for leftover run folders. The host is reset and initialised before each test and
 * terminated after it, but files in the temporary folder stay, so a test can meet those of an
 * earlier one.
 */
#include <sys/types.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "FakeSimulator.h"
#include "HostFixture.h"
#include "SGrid.h"
#include "ScriptedProgress.h"
#include "SimulationDeckCopy.h"
#include "SimulationQcActivityData.h"
#include "TestFiles.h"
#include "VerbTests.h"

namespace {

// Gives an empty array for a file that cannot be opened, so a missing file looks like an empty
// one; tests that care about the difference ask QFile::exists.
QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Matches a part of a message, so tests can name only the words that matter.
bool contains(const std::vector<std::string>& messages, const std::string& text) {
    for (const std::string& m : messages)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

// The simulator is replaced by a script on PATH, so that what the command does around it (copy,
// failure, Cancel) is checked without running a model.
class SimulationQcVerbTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // The environment as it was before the tests, put back by cleanup and cleanupTestCase.
    QByteArray path_, tmpdir_;

    // The coarse deck sits in a subfolder, so its relative INCLUDE resolves only from the deck's
    // own folder.
    QString command() const {
        return "orvane simulation_qc fine_deck \"" + dir_.filePath("FINE.DATA") +
               "\" coarse_deck \"" + dir_.filePath("decks/COARSE.DATA") + "\"";
    }
    // A fake simulator running `body`, found first on PATH.
    void install_simulator(const QString& body) {
        // mkpath also succeeds when the folder exists, so a test can install a second script over
        // the first.
        QDir(dir_.path()).mkpath("bin");
        const QString script = dir_.filePath("bin/flow");
        Durvex::Test::write_file(script, ("#!/bin/sh\n" + body + "\n").toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Built from the saved path_, not the current PATH, so repeated installs do not pile up.
        // The original entries stay behind bin because the scripts themselves need cp, basename
        // and sleep.
        qputenv("PATH", dir_.filePath("bin").toUtf8() + ":" + path_);
    }
    // Folders still present under TMPDIR; an empty list after a command means that it removed its
    // run folders, whether it succeeded or not.
    QStringList runs_left() const {
        return QDir(dir_.filePath("tmp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

  private slots:
    void initTestCase() {
        path_ = qgetenv("PATH");
        tmpdir_ = qgetenv("TMPDIR");
        QDir(dir_.path()).mkpath("tmp");
        QDir(dir_.path()).mkpath("decks");
        qputenv("TMPDIR", dir_.filePath("tmp").toUtf8());
        // The coarse deck reads its grid from a file beside it; the fine deck has no summary.
        Durvex::Test::write_file(dir_.filePath("decks/COARSE.DATA"),
                                 "RUNSPEC\nDIMENS\n 1 1 1 /\nGRID\nINCLUDE\n 'GRID.INC' /\n"
                                 "SUMMARY\nFOPR\nWBHP\n 'P' /\nSCHEDULE\nTSTEP\n 1 /\n");
        Durvex::Test::write_file(dir_.filePath("decks/GRID.INC"), "PORO\n 0.25 /\n");
        Durvex::Test::write_file(dir_.filePath("FINE.DATA"),
                                 "RUNSPEC\nDIMENS\n 1 1 1 /\nGRID\nPORO\n 0.2 /\n"
                                 "SCHEDULE\nTSTEP\n 1 /\n");
    }
    // Qt Test calls this before every data row too, so grids and messages of one row do not reach
    // the next.
    void init() {
        Durvex::Test::reset_host();
        Durvex::Durvex_upscaling_init::initialize();
    }
    void cleanup() {
        Durvex::Durvex_upscaling_init::terminate();
        // Drops the fake simulator, or the PATH without one, before the next test.
        qputenv("PATH", path_);
    }
    void cleanupTestCase() { qputenv("TMPDIR", tmpdir_); }

    // A fine grid read from GRID.DATA (two cells in K) and a coarse grid merged from it;
    // export_deck writes COARSE_OUT.DATA for the coarse one when `exported`.
    bool make_grids(bool exported) {
        // Stands among the slots but is not run as a test, since Qt Test takes only slots that
        // return void and have no parameters. The && chain stops at the first command that fails.
        // The grid "plain" has the same cells as "fine" but is read straight from the GRDECL file,
        // so no simulation deck stands in its lineage.
        Durvex::Test::write_file(dir_.filePath("TWO.GRDECL"), Durvex::Test::two_cell_deck());
        Durvex::Test::write_file(dir_.filePath("GRID.DATA"),
                                 "RUNSPEC\nDIMENS\n 1 1 2 /\nGRID\nINCLUDE\n 'TWO.GRDECL' /\n"
                                 "SCHEDULE\nTSTEP\n 1 /\nEND\n");
        return run("orvane import_grdecl name fine file \"" + dir_.filePath("GRID.DATA") + "\"") &&
               run("orvane sgrid_merge_multiple_sections name coarse sgrid fine direction "
                   "\"vertical\" sections 0+1") &&
               run("orvane import_grdecl name plain file \"" + dir_.filePath("TWO.GRDECL") +
                   "\"") &&
               (!exported || run("orvane on SGrid coarse export_deck file \"" +
                                 dir_.filePath("COARSE_OUT.DATA") + "\""));
    }
    static bool run(const QString& text) {
        return Orvane::CommandExecuterAction::execute(text.toStdString());
    }

    // Each run gets a copy with its INCLUDE files read in place and the vectors the check needs
    // added to SUMMARY (or a SUMMARY made for them); the user's decks stay as they were.
    void decks_are_copied_with_the_vectors() {
        const QByteArray fine = read_all(dir_.filePath("FINE.DATA"));
        const QByteArray coarse = read_all(dir_.filePath("decks/COARSE.DATA"));
        // The script saves the deck it was given outside the run folder, because that folder is
        // gone by the time the test reads the copy. The saved name keeps the deck's base name:
        // COARSE.DATA becomes copy_COARSE.DATA.
        install_simulator("cp \"$1\" \"" + dir_.filePath("copy_") +
                          "$(basename \"$1\")\"\necho 'Error: the deck is broken'\nexit 3");
        QVERIFY(!Orvane::CommandExecuterAction::execute(command().toStdString()));
        const auto errors = Durvex::Test::messages_at(Orvane::MessageLevel::Error);
        QVERIFY(contains(errors, "(exit code 3)"));
        QVERIFY(contains(errors, "Error: the deck is broken"));
        // The coarse deck runs first and stops the check.
        QVERIFY(!QFile::exists(dir_.filePath("copy_FINE.DATA")));
        const QString copy = read_all(dir_.filePath("copy_COARSE.DATA"));
        QVERIFY2(copy.contains("GRID\nPORO\n 0.25 /\n"), qPrintable(copy));
        // FOPR and WBHP were already in the deck, so only FWPR, FGPR and FPR are put in after the
        // keyword, and the user's own lines follow unchanged.
        QVERIFY2(copy.contains("SUMMARY\nFWPR\nFGPR\nFPR\nFOPR\nWBHP\n 'P' /\n"), qPrintable(copy));
        QCOMPARE(read_all(dir_.filePath("decks/COARSE.DATA")), coarse);
        QCOMPARE(runs_left(), QStringList());

        // This script ends with code 0 for the coarse deck but writes no result. The command must
        // notice the missing COARSE.SMSPEC itself and still not start the fine deck, whose branch
        // would leave a copy behind.
        install_simulator("case \"$1\" in *FINE*) cp \"$1\" \"" + dir_.filePath("copy_FINE.DATA") +
                          "\"; exit 1;; esac\n"
                          "echo 'wrote no summary'");
        QVERIFY(!Orvane::CommandExecuterAction::execute(command().toStdString()));
        QVERIFY(contains(Durvex::Test::messages_at(Orvane::MessageLevel::Error), "COARSE.SMSPEC"));
        QVERIFY(!QFile::exists(dir_.filePath("copy_FINE.DATA")));
    }

    void deck_without_summary_gets_one() {
        const QString copy = dir_.filePath("FINE_COPY.DATA");
        std::string error;
        QVERIFY(Durvex::SimulationDeckCopy::write(dir_.filePath("FINE.DATA").toStdString(),
                                                  copy.toStdString(), error));
        // The new section goes just before SCHEDULE, where the order of deck sections puts it, and
        // lists all five vectors as none were there.
        QVERIFY2(read_all(copy).contains("PORO\n 0.2 /\nSUMMARY\nFOPR\nFWPR\nFGPR\nFPR\nWBHP\n/\n"
                                         "SCHEDULE\nTSTEP\n"),
                 read_all(copy).constData());
    }

    void refusals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("simulator");
        QTest::newRow("no simulator") << command()
                                      << "the simulator flow is not installed (Debian's package "
                                         "libopm-simulators-bin provides it)"
                                      << false;
        // The coarse deck named here exists, so the refusal can only concern the fine one.
        QTest::newRow("missing deck")
            << "orvane simulation_qc fine_deck \"" + dir_.filePath("NONE.DATA") +
                   "\" coarse_deck \"" + dir_.filePath("FINE.DATA") + "\""
            << "cannot read the deck " + dir_.filePath("NONE.DATA") << true;
        QTest::newRow("no coarse deck")
            << "orvane simulation_qc fine_deck \"" + dir_.filePath("FINE.DATA") + "\""
            << "coarse_deck" << true;
    }
    void refusals() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(bool, simulator);
        // The script succeeds and writes nothing, so the expected message has to come from the
        // command's own checks. The other branch leaves only the decks folder on PATH, which hides
        // a simulator installed on the machine as well.
        if (simulator)
            install_simulator("exit 0");
        else
            qputenv("PATH", dir_.filePath("decks").toUtf8());
        QVERIFY(!Orvane::CommandExecuterAction::execute(text.toStdString()));
        QVERIFY(contains(Durvex::Test::messages_at(Orvane::MessageLevel::Error),
                         message.toStdString()));
        QCOMPARE(runs_left(), QStringList());
    }

    // On a coarse grid, the fine deck comes from its lineage and the coarse deck is the one
    // written for it, else the one named; the report stays on the grid.
    void checks_a_coarse_grid_data() {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("coarse_deck");
        QTest::newRow("the exported deck") << "" << dir_.filePath("COARSE_OUT.DATA");
        // The exported deck exists in this row too, which shows that a deck named in the command
        // wins over it.
        QTest::newRow("a named deck")
            << " coarse_deck \"" + dir_.filePath("decks/COARSE.DATA") + "\""
            << dir_.filePath("decks/COARSE.DATA");
    }
    void checks_a_coarse_grid() {
        QFETCH(QString, options);
        QFETCH(QString, coarse_deck);
        QVERIFY(make_grids(true));
        Durvex::Test::FakeSimulator flow(dir_.filePath("fake"));
        Durvex::Test::FakeSimulator::Run fine, coarse;
        for (auto* r : {&fine, &coarse}) {
            // Only the oil rate differs between the two runs: 100 against 110 at both times. With
            // rates constant in time, the produced volumes keep the ratio 1.1, hence the error of
            // 0.1 expected below.
            const double k = r == &fine ? 1.0 : 1.1;
            r->add("TIME", "DAYS", {10, 20});
            r->add("FOPR", "STB/DAY", {100 * k, 100 * k});
            r->add("FWPR", "STB/DAY", {0, 10});
            r->add("FGPR", "MSCF/DAY", {50, 50});
            r->add("FPR", "PSIA", {3000, 2900});
            r->add("WBHP:P", "PSIA", {2000, 1900});
        }
        flow.add_run("GRID", fine);
        flow.add_run("COARSE", coarse);
        flow.install();
        QVERIFY(run("orvane on SGrid coarse simulation_qc" + options));
        const auto* grid = Orvane::DarezerLib::instance()->find_sgrid("coarse");
        QVERIFY(grid);
        // The cast gives null both when there is no activity of that name and when it has another
        // type.
        const auto* record = dynamic_cast<const Durvex::SimulationQcActivityData*>(
            grid->find_activity(Durvex::SimulationQcActivityData::record_name));
        QVERIFY(record);
        const Durvex::SimulationQcReport& report = record->report();
        QCOMPARE(QString::fromStdString(report.fine_deck), dir_.filePath("GRID.DATA"));
        QCOMPARE(QString::fromStdString(report.coarse_deck), coarse_deck);
        // The test relies on the report's order: oil produced is the first row and the well's
        // pressure the last curve, with WBHP:P shown as "BHP P".
        QCOMPARE(report.rows.front().measure, std::string("oil produced"));
        QVERIFY(std::fabs(report.rows.front().error - 0.1) < 1e-6);
        QCOMPARE(report.curves.back().measure, std::string("BHP P"));
        QCOMPARE(report.curves.back().coarse, (std::vector<double>{2000, 1900}));
        QCOMPARE(runs_left(), QStringList());
    }

    void coarse_grid_refusals_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("exported");
        QTest::addColumn<QString>("message");
        QTest::newRow("the fine grid") << "fine" << true
                                       << "fine was read from " + dir_.filePath("GRID.DATA") +
                                              ": check a coarse grid made from it";
        QTest::newRow("no deck in the lineage")
            << "plain" << true
            << "the fine deck of plain is not known: it was not made from a grid read from a "
               "simulation deck (a .DATA file given to import_grdecl)";
        // In a full run COARSE_OUT.DATA is still on disk from checks_a_coarse_grid, so the refusal
        // must rest on what is known of the grid, not on a file being there.
        QTest::newRow("no deck written")
            << "coarse" << false
            << "no deck was written for coarse (export_deck writes one; coarse_deck names "
               "another)";
    }
    void coarse_grid_refusals() {
        QFETCH(QString, grid);
        QFETCH(bool, exported);
        QFETCH(QString, message);
        QVERIFY(make_grids(exported));
        install_simulator("exit 0");
        QVERIFY(!run("orvane on SGrid " + grid + " simulation_qc"));
        QVERIFY(contains(Durvex::Test::messages_at(Orvane::MessageLevel::Error),
                         message.toStdString()));
        // A refused check must leave no report on the grid.
        QVERIFY(!Orvane::DarezerLib::instance()
                     ->find_sgrid(grid.toStdString())
                     ->find_activity(Durvex::SimulationQcActivityData::record_name));
    }

    // Cancel kills the simulator and removes its folders.
    void cancel_kills_the_simulator() {
        const QString pid_file = dir_.filePath("pid");
        // exec replaces the shell by sleep under the same process id, so the number written to the
        // file is that of the process that has to die. Without exec, sleep would be a child with
        // another id.
        install_simulator("echo $$ > \"" + pid_file +
                          "\"\necho 'Report step  0/10 at day 0/100'\n"
                          "echo 'Report step  1/10 at day 10/100'\nexec sleep 60");
        Durvex::Test::ScriptedProgress progress(2);
        QVERIFY(!Orvane::CommandExecuterAction::execute(command().toStdString()));
        QVERIFY(progress.cancelled());
        QVERIFY(contains(Durvex::Test::messages_at(Orvane::MessageLevel::Warning), "cancelled"));
        const pid_t pid = pid_t(read_all(pid_file).trimmed().toInt());
        // A missing or unreadable number converts to 0, which kill would take as the test's own
        // process group.
        QVERIFY(pid > 0);
        // Signal 0 sends nothing and only asks whether the process exists. It still succeeds for a
        // dead child nobody has waited for, so this also requires the command to have reaped the
        // simulator.
        QVERIFY(::kill(pid, 0) != 0);  // gone
        QCOMPARE(runs_left(), QStringList());
        QCOMPARE(progress.reports().size(), size_t(1));
    }
};

// Returns the number of failed tests, 0 when all pass.
int runSimulationQcVerbTest(int argc, char** argv) {
    SimulationQcVerbTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "SimulationQcVerbTest.moc"
