/*
 * Starts the application as a child process and judges it from outside: by its exit status, its
 * standard error and the files it leaves. A test writes its input files, calls run_orvane with a
 * script or other arguments and checks the Run that comes back; the interrupt test drives QProcess
 * itself because it has to keep the input open. The upscaling tests send public decks or the
 * generated NTG deck through the example scripts, and two of them go on to the flow simulator.
 * Tests that need the public decks or flow skip when these are absent.
 */
#include "TestBatchMode.h"

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <csignal>

#include "GrdeclReader.h"
#include "TestFiles.h"

namespace {

// What is left of a run. Status -1 means that the process did not start, ran out of time or was
// ended by a signal. An exit code lies between 0 and 255, so the two cannot be confused.
struct Run {
    int status = -1;
    QString err;
};

// The application as a shell starts it; `display` false removes every way to reach one.
// `limit_file_size` starts it as after "ulimit -f" with that many bytes.
Run run_orvane(const QStringList& args, const QByteArray& input = {}, bool display = false,
               rlim_t limit_file_size = 0, int timeout_ms = 120000) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited QT_QPA_PLATFORM has to go as well. If the tests themselves run offscreen, the
    // child would otherwise take over that platform, and a batch run that needs a display would go
    // unnoticed.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    if (display) env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    // Zero means no limit. The modifier runs in the child between fork and exec, so the limit
    // binds the application and not the test process. The soft and hard limits are equal, so an
    // unprivileged child cannot raise its own again.
    if (limit_file_size > 0)
        p.setChildProcessModifier([limit_file_size] {
            const struct rlimit limit = {limit_file_size, limit_file_size};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    p.start(ORVANE_EXECUTABLE, args);
    if (!p.waitForStarted()) return {};
    p.write(input);
    // Closing the channel gives a script read from "-" its end of file. Without it the application
    // would wait for another line until the timeout.
    p.closeWriteChannel();
    // After a timeout the default Run goes back, without the output so far, and the destructor of
    // p kills the child.
    if (!p.waitForFinished(timeout_ms)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

// A GRDECL deck of 4 x 4 x 4 cells of 10 x 10 x 1 with NTG and two inactive cells; the PORO and
// NTG of cell c are given by poro(c) and ntg(c).
double poro(int c) {
    // Runs from 0.10 to 0.16 with period 7, so neighbours along i, j and k (1, 4 and 16 cells
    // apart) differ. Cell 9 gets 0.1 + 0.01 * 2 = 0.12.
    return 0.1 + 0.01 * (c % 7);
}
double ntg(int c) {
    // Runs from 0.4 to 0.8 with period 5. As poro() has period 7, the pair of values repeats after
    // 35 cells, and porosity and NTG do not rise and fall together.
    return 0.4 + 0.1 * (c % 5);
}
bool inactive(int c) {
    // Cells are numbered along i, then j, then k, from 0: cell 5 is (1, 1, 0) and cell 22 is (2,
    // 1, 1). In groups of 2 x 2 x 2 they fall into coarse cells 0 and 1, which are then partly
    // active.
    return c == 5 || c == 22;
}
QByteArray ntg_deck() {
    QByteArray d = "SPECGRID\n4 4 4 1 F /\nCOORD\n";
    // One line per pillar, 5 x 5 of them, each vertical from depth 1000 to 1004.
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i)
            d += QByteArray::number(10 * i) + " " + QByteArray::number(10 * j) + " 1000 " +
                 QByteArray::number(10 * i) + " " + QByteArray::number(10 * j) + " 1004\n";
    d += "/\nZCORN\n";
    // Each layer writes its top plane and then its bottom plane, 8 x 8 corner depths apiece. Layer
    // k = 2 gives 64*1002 and 64*1003, and its bottom is the top of layer 3, so there are no gaps.
    for (int k = 0; k < 4; ++k)
        for (int top = 0; top < 2; ++top)
            d += QByteArray::number(64) + "*" + QByteArray::number(1000 + k + top) + "\n";
    d += "/\nACTNUM\n";
    for (int c = 0; c < 64; ++c) d += inactive(c) ? "0 " : "1 ";
    // The slash written first closes the keyword before it, ACTNUM in the case of PORO; the return
    // statement closes PERMZ. The permeabilities are 100 + c, a different value for each cell.
    for (const char* name : {"PORO", "NTG", "PERMX", "PERMY", "PERMZ"}) {
        d += QByteArray("/\n") + name + "\n";
        for (int c = 0; c < 64; ++c)
            d += QByteArray::number(std::string(name) == "PORO"  ? poro(c)
                                    : std::string(name) == "NTG" ? ntg(c)
                                                                 : 100.0 + c) +
                 " ";
    }
    return d + "/\n";
}

}  // namespace

void TestBatchMode::script_runs_without_a_display() {
    Durvex::Test::write_file(dir_.filePath("m.grdecl"), Durvex::Test::two_cell_deck());
    // Besides the three commands this covers a comment line, a trailing comment and a path filled
    // in from --set. The quotes keep a folder name with blanks in one word.
    const QByteArray script =
        "# merge the two layers\n"
        "orvane import_grdecl name m file \"${DIR}/m.grdecl\"\n"
        "orvane sgrid_merge_multiple_sections name one sgrid m direction \"vertical\" "
        "sections 0+1   # one layer\n"
        "orvane on SGrid one export_grdecl file \"${DIR}/one.grdecl\"\n";
    const Run run =
        run_orvane({"--batch", "-", "--set", "DIR=" + dir_.path()}, script, /*display=*/false);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.err.contains("info: import_grdecl: read m with 1 x 1 x 2 cells"),
             qPrintable(run.err));
    QVERIFY2(run.err.contains("info: export_grdecl: wrote one"), qPrintable(run.err));
    QVERIFY(QFile::exists(dir_.filePath("one.grdecl")));
}

void TestBatchMode::progress_goes_to_standard_error() {
    Durvex::Test::write_file(dir_.filePath("m.grdecl"), Durvex::Test::two_cell_deck());
    // The two 9000s turn a deck of two cells into a job of 162,018 values, large enough to report
    // progress along the way.
    const QByteArray script =
        "orvane import_grdecl name m file \"${DIR}/m.grdecl\"\n"
        "orvane sgrid_subdivide_multiple_sections name f sgrid m direction \"vertical\" "
        "sections 0+9000+proportional+1+1+9000+proportional+1 copy_properties 1\n";
    const Run run = run_orvane({"--batch", "-", "--set", "DIR=" + dir_.path()}, script);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Progress shares standard error with the info messages, so its lines are picked out by their
    // prefix. The list has to be checked for emptiness before back() is used on it.
    QStringList lines;
    for (const QString& line : run.err.split('\n'))
        if (line.startsWith("Subdividing m into f: ")) lines << line;
    // At most one line per tenth, the last at the end.
    QVERIFY2(!lines.isEmpty() && lines.size() <= 10, qPrintable(run.err));
    QVERIFY2(lines.back().endsWith("of 162,018 values (100 %)"), qPrintable(lines.back()));
}

// Past the file-size limit an export fails with the system's reason and keeps the old file, and
// the run ends with status 1 instead of being killed with the temporary left behind.
void TestBatchMode::export_beyond_the_file_size_limit_fails_cleanly() {
    // A folder of its own, because the test ends by comparing the complete file list. Files that
    // other tests leave in dir_ would break that comparison.
    QTemporaryDir dir;
    Durvex::Test::write_file(dir.filePath("m.grdecl"), Durvex::Test::two_cell_deck());
    Durvex::Test::write_file(dir.filePath("old.EGRID"), "good grid\n");
    const QByteArray script =
        "orvane import_grdecl name m file \"${DIR}/m.grdecl\"\n"
        "orvane on SGrid m export_egrid file \"${DIR}/old.EGRID\"\n";
    // The limit of 100 bytes applies to regular files, not to the pipe that carries standard
    // error. Crossing it raises SIGXFSZ, which ends a process by default; the write returns "File
    // too large" when the signal is ignored or handled. Hence both the exit status and the message
    // are checked.
    const Run run = run_orvane({"--batch", "-", "--set", "DIR=" + dir.path()}, script, false, 100);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("cannot write the file: File too large"), qPrintable(run.err));
    QFile old(dir.filePath("old.EGRID"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("good grid\n"));
    // Hidden files are listed too, so that a temporary with a leading dot would show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"m.grdecl", "old.EGRID"}));
}

// A screenshot run never waits for an answer: the flow-unit dialog on a grid without units asks
// whether to add them, and takes the default.
void TestBatchMode::screenshot_answers_questions_with_the_default() {
    Durvex::Test::write_file(dir_.filePath("m.grdecl"), Durvex::Test::two_cell_deck());
    const QString shot = dir_.filePath("flowunit.png");
    // A question left open would hold the process until run_orvane times out, and the status would
    // then be -1 instead of 0.
    const Run run =
        run_orvane({dir_.filePath("m.grdecl"), "--dialog", "flowunit", "--screenshot", shot}, {},
                   /*display=*/true);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(QFile::exists(shot));
}

// Ctrl-C while the script waits for its next line ends the run at once, with a failure status.
void TestBatchMode::interrupt_while_waiting_for_input() {
    Durvex::Test::write_file(dir_.filePath("m.grdecl"), Durvex::Test::two_cell_deck());
    QProcess p;
    // waitForReadyRead() watches the current read channel, which is standard output by default,
    // while the messages awaited below come on standard error.
    p.setReadChannel(QProcess::StandardError);
    p.start(ORVANE_EXECUTABLE, {"--batch", "-"});
    QVERIFY(p.waitForStarted());
    p.write("orvane import_grdecl name m file \"" + dir_.filePath("m.grdecl").toUtf8() + "\"\n");
    QByteArray err;
    // The signal must not be sent before the first command has reported. Only then is the script
    // at its second line, which the expected "<stdin>:2" depends on. Each wait for more output is
    // limited to 30 seconds, and the check after the loop tells a timeout from success.
    while (!err.contains("info: import_grdecl: read m") && p.waitForReadyRead(30000))
        err += p.readAllStandardError();
    QVERIFY2(err.contains("info: import_grdecl: read m"), err.constData());
    ::kill(pid_t(p.processId()), SIGINT);
    const bool ended = p.waitForFinished(30000);
    // A child that ignored the signal is killed before the check can leave the function.
    if (!ended) p.kill();
    QVERIFY(ended);
    err += p.readAllStandardError();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // 130 is the shell's convention for an interrupt, 128 + 2 for SIGINT. Together with NormalExit
    // it shows that the application caught the signal and ended by itself instead of dying from
    // it.
    QCOMPARE(p.exitCode(), 130);
    QVERIFY2(err.contains("error: <stdin>:2: stopped: interrupted"), err.constData());
}

void TestBatchMode::failed_command_stops_the_script_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printed");
    // Follows the failing command in the first three rows. If the script went on, an export would
    // be attempted, so the file after.grdecl must not exist at the end.
    const QByteArray tail = "orvane on SGrid m export_grdecl file \"${DIR}/after.grdecl\"\n";
    QTest::newRow("refused option")
        << QStringList{} << "orvane import_grdecl name m file \"${DIR}/m.grdecl\" colour 3\n" + tail
        << 1 << "<stdin>:1: stopped";
    QTest::newRow("missing file") << QStringList{}
                                  << "orvane import_grdecl name m file \"${DIR}/none.grdecl\"\n" +
                                         tail
                                  << 1 << "error: import_grdecl:";
    QTest::newRow("unset value") << QStringList{}
                                 << "orvane import_grdecl name m file \"${ELSEWHERE}/m.grdecl\"\n" +
                                        tail
                                 << 1 << "${ELSEWHERE} has no value";
    // The last two rows expect status 2, for a command line that is refused, where a command
    // failing inside the script gives 1. Their arguments come after a valid --set DIR.
    QTest::newRow("malformed set")
        << QStringList{"--set", "no equals"} << tail << 2 << "is not NAME=VALUE";
    QTest::newRow("extra argument")
        << QStringList{"model.grdecl"} << tail << 2 << "no other arguments";
}

void TestBatchMode::failed_command_stops_the_script() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, script);
    QFETCH(int, status);
    QFETCH(QString, printed);
    Durvex::Test::write_file(dir_.filePath("m.grdecl"), Durvex::Test::two_cell_deck());
    // The rows share dir_, so a file left by an earlier row must not be taken for the work of this
    // one.
    QFile::remove(dir_.filePath("after.grdecl"));
    const Run run =
        run_orvane(QStringList{"--batch", "-", "--set", "DIR=" + dir_.path()} + args, script);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(printed), qPrintable(run.err));
    QVERIFY(!QFile::exists(dir_.filePath("after.grdecl")));
}

void TestBatchMode::command_option_reports_failure_data() {
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printed");
    QTest::newRow("unknown grid") << QStringList{"orvane on SGrid Nowhere export_grdecl file x"}
                                  << 1 << "error: ";
    // The first command is valid, so the row shows that a later failure decides the status and
    // that the message names the command that failed.
    QTest::newRow("second of two fails")
        << QStringList{"orvane on Style Reservoir set attribute low_clip value 0.1",
                       "orvane no_such_verb"}
        << 1 << "the command failed: orvane no_such_verb";
    QTest::newRow("all succeed")
        << QStringList{"orvane on Style Reservoir set attribute low_clip value 0.1"} << 0 << "";
}

void TestBatchMode::command_option_reports_failure() {
    QFETCH(QStringList, commands);
    QFETCH(int, status);
    QFETCH(QString, printed);
    QStringList args;
    // Each command travels behind its own --command, in order. There is no --batch here: the run
    // takes a screenshot and so gets the offscreen platform.
    for (const QString& c : commands) args << "--command" << c;
    args << "--screenshot" << dir_.filePath("shot.png");
    const Run run = run_orvane(args, {}, /*display=*/true);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(printed), qPrintable(run.err));
    // Info messages stay in the window; only warnings and errors reach the terminal.
    QVERIFY2(!run.err.contains("info:"), qPrintable(run.err));
}

void TestBatchMode::real_decks_upscale_through_the_example_script_data() {
    QTest::addColumn<QString>("deck");
    QTest::addColumn<QByteArray>("zones");
    QTest::addColumn<QStringList>("groups");  // FLOW_UNITS, I_GROUPS, J_GROUPS
    QTest::addColumn<QList<int>>("dims");
    // Groups are pairs of first and last cell, from 0 and inclusive: "0+3+4+7" is cells 0-3 and
    // 4-7. The i list holds 6 pairs and the j list 5, and there are 3 flow units, hence 6 x 5 x 3.
    // The zones mix both notations, a layer range (1-5) and a layer count (5).
    QTest::newRow("spe9") << "spe9/SPE9_CP.DATA"
                          << QByteArray("'Upper' 1-5\n'Middle' 6-10\n'Lower' 5\n")
                          << QStringList{"3", "0+3+4+7+8+11+12+15+16+19+20+23",
                                         "0+4+5+9+10+14+15+19+20+24"}
                          << QList<int>{6, 5, 3};
    // Ten groups of ten cells along i, the single row "0+0" along j and two units give 10 x 1 x 2.
    // This zones file uses layer counts and starts with a comment.
    QTest::newRow("spe10 model 1")
        << "spe10model1/SPE10_MODEL1_CP.DATA" << QByteArray("-- two units\nUpper 10\nLower 10\n")
        << QStringList{"2", "0+9+10+19+20+29+30+39+40+49+50+59+60+69+70+79+80+89+90+99", "0+0"}
        << QList<int>{10, 1, 2};
}

void TestBatchMode::real_decks_upscale_through_the_example_script() {
    QFETCH(QString, deck);
    QFETCH(QByteArray, zones);
    QFETCH(QStringList, groups);
    QFETCH(QList<int>, dims);
    const QString data = qEnvironmentVariable("DURVEX_SHARED_DATA", "/work/shared/data");
    // The environment variable replaces the default folder. A missing deck skips the row, so a run
    // without failures need not have tested any upscaling.
    if (!QFile::exists(data + "/" + deck)) QSKIP("the public decks are not here");
    const QString script = QString(DURVEX_SOURCE_DIR) + "/scripts/upscale_model.orvane";
    // The README shows the script as it is.
    QFile readme(QString(DURVEX_SOURCE_DIR) + "/README.md"), file(script);
    QVERIFY(readme.open(QIODevice::ReadOnly) && file.open(QIODevice::ReadOnly));
    // The README must hold the script byte for byte, so a change to the script needs the same
    // change there.
    QVERIFY(readme.readAll().contains(file.readAll()));

    Durvex::Test::write_file(dir_.filePath("model.zones"), zones);
    const QString out = dir_.filePath("coarse.grdecl");
    const Run run =
        run_orvane({"--batch", script, "--set", "DECK=" + data + "/" + deck, "--set",
                    "ZONES=" + dir_.filePath("model.zones"), "--set", "FLOW_UNITS=" + groups[0],
                    "--set", "I_GROUPS=" + groups[1], "--set", "J_GROUPS=" + groups[2], "--set",
                    "OUT=" + out, "--set", "COARSE_DECK=" + dir_.filePath("COARSE.DATA")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(QFile::exists(dir_.filePath("COARSE.DATA")));

    Orvane::GrdeclReader reader;
    Orvane::GrdeclDeck coarse;
    QVERIFY2(reader.read_file(out.toStdString(), coarse), reader.error().text().c_str());
    QCOMPARE((QList<int>{coarse.ni, coarse.nj, coarse.nk}), dims);
    QCOMPARE(coarse.actnum, std::vector<int>(coarse.cell_count(), 1));
    QStringList names;
    for (const auto& [name, values] : coarse.real_keywords) names << QString::fromStdString(name);
    // The names are compared in order, so a missing, additional or moved keyword fails here.
    QCOMPARE(names, (QStringList{"PORO", "PORV", "PERMX", "PERMY", "PERMZ"}));
    // The coarse pore volume the simulator reads is the fine one the command reports.
    const QString balance = run.err.section("upscale_porosity: pore volume of fine ", 1, 1);
    const double fine_pv = balance.section(',', 0, 0).toDouble();
    double porv = 0;
    for (double v : *coarse.real_keyword("PORV")) porv += v;
    QVERIFY2(fine_pv > 0 && std::abs(porv - fine_pv) <= 1e-9 * fine_pv, qPrintable(balance));
    // Averages stay within the fine values: porosity 0.087 - 0.17 (SPE9) or 0.2, permeability
    // above zero and below the largest fine value; vertical below horizontal in SPE9.
    for (const auto& [name, values] : coarse.real_keywords)
        for (double v : values) {
            QVERIFY2(std::isfinite(v) && v > 0,
                     qPrintable(QString("%1 %2").arg(name.c_str()).arg(v)));
            // PORV has no upper bound here because its sum has already been compared with the fine
            // pore volume.
            QVERIFY(name == "PORO"   ? v >= 0.0799 && v <= 0.2000001
                    : name == "PORV" ? true
                                     : v < 10054);
        }
    // The factor 1.0001 leaves room for rounding in the written values. The SPE10 deck is exempt
    // from the comparison of vertical with horizontal permeability.
    for (size_t c = 0; c < coarse.cell_count(); ++c)
        QVERIFY((*coarse.real_keyword("PERMZ"))[c] <= (*coarse.real_keyword("PERMX"))[c] * 1.0001 ||
                deck.startsWith("spe10"));
}

void TestBatchMode::coarse_spe9_deck_runs_in_the_simulator() {
    const QString data = qEnvironmentVariable("DURVEX_SHARED_DATA", "/work/shared/data");
    if (!QFile::exists(data + "/spe9/SPE9_CP.DATA")) QSKIP("the public decks are not here");
    if (QStandardPaths::findExecutable("flow").isEmpty())
        QSKIP("flow is not installed (scripts/setup.sh installs libopm-simulators-bin)");
    // Three flow units and lateral groups of 2 x 2 cells, built by the example script alone.
    Durvex::Test::write_file(dir_.filePath("spe9.zones"),
                             "'Upper' 1-5\n'Middle' 6-10\n'Lower' 5\n");
    // Written out, the i list is 0+1+2+3 and so on up to 23, which reads as the pairs 0-1, 2-3 ...
    // 22-23: 12 groups of two cells.
    QStringList i_groups, j_groups;
    for (int i = 0; i < 24; ++i) i_groups << QString::number(i);
    for (int j = 0; j < 24; ++j) j_groups << QString::number(j);
    // The 25 rows along j do not divide by two, so the last row becomes the group 24-24 and there
    // are 13 groups.
    j_groups << "24"
             << "24";
    const QString deck = dir_.filePath("SPE9_2X2.DATA");
    const Run run = run_orvane(
        {"--batch", QString(DURVEX_SOURCE_DIR) + "/scripts/upscale_model.orvane", "--set",
         "DECK=" + data + "/spe9/SPE9_CP.DATA", "--set", "ZONES=" + dir_.filePath("spe9.zones"),
         "--set", "FLOW_UNITS=3", "--set", "I_GROUPS=" + i_groups.join('+'), "--set",
         "J_GROUPS=" + j_groups.join('+'), "--set", "OUT=" + dir_.filePath("spe9.grdecl"), "--set",
         "COARSE_DECK=" + deck});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Two pairs of producers share a coarse cell and stay four wells.
    QVERIFY2(run.err.contains("4 wells share 2 coarse cells"), qPrintable(run.err));

    QProcess flow;
    flow.start("flow", {deck, "--output-dir=" + dir_.filePath("run")});
    // Allows ten minutes. The wait also fails if flow could not be started.
    QVERIFY(flow.waitForFinished(600000));
    QVERIFY2(flow.exitStatus() == QProcess::NormalExit && flow.exitCode() == 0,
             flow.readAllStandardOutput().right(2000).constData());

    // The simulator's results, read by OPM's own reader.
    QProcess python;
    // Prints one value per line, in the order in which out[0] to out[3] are checked: the number of
    // wells with a WBHP vector, the first field oil rate, the first pressure of block 1,1,1 and
    // the last time.
    python.start("/usr/bin/python3", {"-c",
                                      "import sys\n"
                                      "from opm.io.ecl import ESmry\n"
                                      "s = ESmry(sys.argv[1])\n"
                                      "print(len([k for k in s.keys() if k.startswith('WBHP:')]))\n"
                                      "print(s['FOPR'][0])\n"
                                      "print(s['BPR:1,1,1'][0])\n"
                                      "print(s['TIME'][-1])\n",
                                      dir_.filePath("run/SPE9_2X2.SMSPEC")});
    QVERIFY(python.waitForFinished(60000));
    const QStringList out = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    // Only a missing Python module skips the test. After another error the output is too short or
    // holds the wrong values, and the checks below fail.
    if (python.exitCode() != 0 && python.readAllStandardError().contains("No module named"))
        QSKIP("python3-opm-common is not installed (scripts/setup.sh installs it)");
    QVERIFY2(out.size() >= 4, qPrintable(out.join(' ')));
    // Every well, each producer at its rate target of 1500 STB/d at the start, the moved cell
    // vector near the datum pressure of 3600 psi, and the whole 900 days simulated.
    QCOMPARE(out[0].toInt(), 26);
    // 25 producers at 1500 STB/d make 37,500 STB/d, and the tolerance of one in a thousand is
    // 37.5. The 26th well counted above is not a producer.
    QVERIFY2(std::fabs(out[1].toDouble() - 25 * 1500) < 25 * 1500 * 1e-3, qPrintable(out[1]));
    QVERIFY2(std::fabs(out[2].toDouble() - 3600) < 50, qPrintable(out[2]));
    QCOMPARE(out[3].toDouble(), 900.0);
}

void TestBatchMode::ntg_script_keeps_the_net_pore_volume() {
    const QString script = QString(DURVEX_SOURCE_DIR) + "/scripts/upscale_model_ntg.orvane";
    Durvex::Test::write_file(dir_.filePath("ntg.grdecl"), ntg_deck());
    Durvex::Test::write_file(dir_.filePath("ntg.zones"), "'A' 1-2\n'B' 3-4\n");
    const QString out = dir_.filePath("ntg_coarse.grdecl");
    const Run run =
        run_orvane({"--batch", script, "--set", "DECK=" + dir_.filePath("ntg.grdecl"), "--set",
                    "ZONES=" + dir_.filePath("ntg.zones"), "--set", "FLOW_UNITS=2", "--set",
                    "I_GROUPS=0+1+2+3", "--set", "J_GROUPS=0+1+2+3", "--set", "OUT=" + out});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    Orvane::GrdeclReader reader;
    Orvane::GrdeclDeck coarse;
    QVERIFY2(reader.read_file(out.toStdString(), coarse), reader.error().text().c_str());
    // Two groups of two cells along i and j and two zones of two layers give 2 x 2 x 2 coarse
    // cells of 20 x 20 x 2, the 800 m3 used below.
    QCOMPARE((QList<int>{coarse.ni, coarse.nj, coarse.nk}), (QList<int>{2, 2, 2}));
    // Fine: porosity x NTG x 100 m3 over the active cells. Coarse, as a simulator computes it:
    // PORO x NTG x 800 m3, or PORV.
    double fine = 0, from_poro = 0, porv = 0;
    // Cell 1 adds 0.11 * 0.5 * 100 = 5.5 m3. The seven active cells under the first coarse cell
    // add 45.9 m3 together.
    for (int c = 0; c < 64; ++c)
        if (!inactive(c)) fine += poro(c) * ntg(c) * 100;
    const std::vector<double>&phi = *coarse.real_keyword("PORO"),
          &net = *coarse.real_keyword("NTG"), &pv = *coarse.real_keyword("PORV");
    for (size_t c = 0; c < 8; ++c) {
        // The full 800 m3 counts even where a fine cell is inactive, so PORO has to carry the
        // loss. For the first coarse cell, 45.9 m3 over 0.5286 * 800 makes a PORO of about 0.1085,
        // less than the mean of its active fine cells.
        from_poro += phi[c] * net[c] * 800;
        porv += pv[c];
    }
    QVERIFY2(std::abs(from_poro - fine) <= 1e-6 * fine, qPrintable(QString::number(from_poro)));
    QVERIFY2(std::abs(porv - fine) <= 1e-6 * fine, qPrintable(QString::number(porv)));
    // The coarse NTG is the volume-weighted mean of the active fine cells' (cells of equal
    // volume): the first coarse cell holds fine cells 0, 1, 4, 5 (inactive), 16, 17, 20, 21.
    double first = 0;
    // The seven NTG values are 0.4, 0.5, 0.8, 0.5, 0.6, 0.4 and 0.5, with the sum 3.7 and the mean
    // 0.5286. Dividing by 8 would count the inactive cell as if it had no net rock.
    for (int c : {0, 1, 4, 16, 17, 20, 21}) first += ntg(c) / 7;
    QVERIFY2(std::abs(net[0] - first) < 1e-6, qPrintable(QString::number(net[0])));
}

void TestBatchMode::simulation_check_of_the_coarse_spe9_deck() {
    const QString data = qEnvironmentVariable("DURVEX_SHARED_DATA", "/work/shared/data");
    if (!QFile::exists(data + "/spe9/SPE9_CP.DATA")) QSKIP("the public decks are not here");
    if (QStandardPaths::findExecutable("flow").isEmpty())
        QSKIP("flow is not installed (scripts/setup.sh installs libopm-simulators-bin)");
    // The example script, 3 flow units and lateral groups of 2 x 2 cells, then the check.
    Durvex::Test::write_file(dir_.filePath("check.zones"),
                             "'Upper' 1-5\n'Middle' 6-10\n'Lower' 5\n");
    QFile example(QString(DURVEX_SOURCE_DIR) + "/scripts/upscale_model.orvane");
    QVERIFY(example.open(QIODevice::ReadOnly));
    // The check is appended directly to the script's last byte, so the example has to end with a
    // line break. Both then run in one process, where ${DECK} and ${COARSE_DECK} have the same
    // values for the two parts.
    const QByteArray script = example.readAll() +
                              "orvane simulation_qc fine_deck \"${DECK}\" coarse_deck "
                              "\"${COARSE_DECK}\"\n";
    QStringList i_groups, j_groups;
    // Gives the pairs 0-1, 2-3 ... 22-23, and along j also the single row 24-24.
    for (int i = 0; i < 24; i += 2) i_groups << QString::number(i) << QString::number(i + 1);
    for (int j = 0; j < 24; j += 2) j_groups << QString::number(j) << QString::number(j + 1);
    j_groups << "24"
             << "24";
    const QString deck = data + "/spe9/SPE9_CP.DATA";
    // The run includes the simulations of the fine and the coarse deck, so it gets 15 minutes
    // instead of the default two.
    const Run run = run_orvane(
        {"--batch", "-", "--set", "DECK=" + deck, "--set", "ZONES=" + dir_.filePath("check.zones"),
         "--set", "FLOW_UNITS=3", "--set", "I_GROUPS=" + i_groups.join('+'), "--set",
         "J_GROUPS=" + j_groups.join('+'), "--set", "OUT=" + dir_.filePath("check.grdecl"), "--set",
         "COARSE_DECK=" + dir_.filePath("CHECK_2X2.DATA")},
        script, false, 0, 900000);
    QVERIFY2(run.status == 0, qPrintable(run.err.right(3000)));
    const QStringList lines = run.err.split('\n');
    // Splits the first line that begins with the given text into words. simplified() reduces runs
    // of blanks to one, so the alignment of the table does not shift the word positions. Without a
    // match the list is empty, so the size has to be checked before a word is read.
    auto line = [&](const QString& start) {
        for (const QString& l : lines)
            if (l.trimmed().startsWith(start)) return l.simplified().split(' ');
        return QStringList();
    };
    QVERIFY2(run.err.contains("simulation_qc: " + dir_.filePath("CHECK_2X2.DATA") + " against " +
                              deck + " in the simulator, up to day 900"),
             qPrintable(run.err.right(3000)));
    // Every well's bottom-hole pressure is compared.
    QCOMPARE(run.err.count("  BHP "), 26);
    // Each producer starts at its 1500 STB/d target, so the totals lie within the rate times
    // the 900 days; the coarse model stays within 20 % of the fine one on oil.
    const QStringList oil = line("oil produced");
    QVERIFY2(oil.size() == 7, qPrintable(oil.join(' ')));
    // Words 0 and 1 are "oil produced"; the fine total is word 3 and the coarse total word 4. The
    // upper bound is 25 * 1500 * 900 = 33,750,000 STB.
    const double fine_oil = oil[3].toDouble(), coarse_oil = oil[4].toDouble();
    QVERIFY(fine_oil > 0 && fine_oil <= 25 * 1500 * 900 * 1.0001);
    QVERIFY2(std::fabs(coarse_oil / fine_oil - 1) < 0.2, qPrintable(oil.join(' ')));
    // Water arrives in the fine model at about day 200.
    const QStringList cut = line("5 % water cut");
    QVERIFY2(cut.size() == 9, qPrintable(cut.join(' ')));
    // The label takes words 0 to 3, and word 5 is the day for the fine model. The window of 150 to
    // 250 catches a wrong column as well as a wrong result.
    QVERIFY2(cut[5].toDouble() > 150 && cut[5].toDouble() < 250, qPrintable(cut.join(' ')));
}
