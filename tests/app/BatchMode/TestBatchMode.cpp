#include "TestBatchMode.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

struct Run {
    int status = -1;
    QString err;
};

// The application as a shell starts it; `display` false removes every way to reach one.
Run run_orvane(const QStringList& args, const QByteArray& input = {}, bool display = false) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    if (display) env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(ORVANE_EXECUTABLE, args);
    if (!p.waitForStarted()) return {};
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

void write(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// One column of two cells, 10 m each.
const QByteArray small_deck =
    "SPECGRID\n1 1 2 1 F /\nCOORD\n0 0 0 0 0 20 1 0 0 1 0 20 0 1 0 0 1 20 1 1 0 1 1 20 /\n"
    "ZCORN\n4*0 8*10 4*20 /\nPORO\n0.1 0.3 /\n";

}  // namespace

void TestBatchMode::script_runs_without_a_display() {
    write(dir_.filePath("m.grdecl"), small_deck);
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

void TestBatchMode::failed_command_stops_the_script_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printed");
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
    write(dir_.filePath("m.grdecl"), small_deck);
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
    for (const QString& c : commands) args << "--command" << c;
    args << "--screenshot" << dir_.filePath("shot.png");
    const Run run = run_orvane(args, {}, /*display=*/true);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(printed), qPrintable(run.err));
    // Info messages stay in the window; only warnings and errors reach the terminal.
    QVERIFY2(!run.err.contains("info:"), qPrintable(run.err));
}
