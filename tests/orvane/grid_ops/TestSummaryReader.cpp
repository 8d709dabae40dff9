/*
 * Checks SummaryReader against OPM's own reader on real simulator output. Before any test,
 * initTestCase runs flow twice on the same small model, once with a single values file and once
 * with a file per report step. One test then reads each run with both readers and compares keys
 * and values; the other gives SummaryReader damaged copies and expects a refusal. Without flow,
 * skip_ holds the reason and both tests skip.
 */
#include "TestSummaryReader.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>
#include <map>

#include "SummaryReader.h"
#include "TestFiles.h"

namespace {

// A 3 x 3 x 1 black-oil model with a producer, a water injector and field, well and cell
// vectors; `unified` chooses one values file or one per report step.
std::string tiny_deck(bool unified) {
    // UNIFOUT is the only difference between the two decks. Ten steps of 30 days end at day 300
    // with report step 10, and FIELD units give pressures in PSIA; the reading test relies on all
    // three. WBHP with an empty list stands for every well, while WWIR names one and BPR two
    // cells.
    return std::string(
               "RUNSPEC\nDIMENS\n 3 3 1 /\nOIL\nWATER\nGAS\nDISGAS\nFIELD\n"
               "TABDIMS\n 1 1 20 20 /\nWELLDIMS\n 2 1 1 2 /\nSTART\n 1 'JAN' 2020 /\n") +
           (unified ? "UNIFOUT\n" : "") +
           "GRID\nDX\n 9*500 /\nDY\n 9*500 /\nDZ\n 9*50 /\nTOPS\n 9*8000 /\nPORO\n 9*0.2 /\n"
           "PERMX\n 9*200 /\nPERMY\n 9*200 /\nPERMZ\n 9*20 /\n"
           "PROPS\nPVTW\n 3600 1.0 3.0E-6 0.5 0 /\nPVDG\n 1000 2.0 0.015\n 4000 0.6 0.025 /\n"
           "PVTO\n 0.3 1000 1.15 1.2 /\n 0.8 3000 1.35 0.9\n 5000 1.33 1.0 /\n/\n"
           "ROCK\n 3600 4.0E-6 /\nDENSITY\n 45 63 0.07 /\nSWOF\n 0.2 0 1 0\n 0.8 0.8 0 0 /\n"
           "SGOF\n 0 0 1 0\n 0.6 0.8 0 0 /\n"
           "SOLUTION\nEQUIL\n 8025 3600 8200 0 7000 0 1 0 0 /\nRSVD\n 7000 0.8\n 9000 0.8 /\n"
           "SUMMARY\nFOPR\nFWCT\nWBHP\n/\nWWIR\n'I' /\nBPR\n 2 3 1 /\n 3 1 1 /\n/\n"
           "SCHEDULE\nWELSPECS\n 'P' 'G' 3 3 8025 'OIL' /\n 'I' 'G' 1 1 8025 'WATER' /\n/\n"
           "COMPDAT\n 'P' 3 3 1 1 'OPEN' 1* 1* 0.5 /\n 'I' 1 1 1 1 'OPEN' 1* 1* 0.5 /\n/\n"
           "WCONPROD\n 'P' 'OPEN' 'ORAT' 2000 4* 1000 /\n/\n"
           "WCONINJE\n 'I' 'WATER' 'OPEN' 'RATE' 3000 1* 6000 /\n/\nTSTEP\n 10*30 /\nEND\n";
}

// Every vector of a run as OPM's own reader gives it: "key value value ..." per line.
QString reference_dump(const QString& smspec, QString& problem) {
    // Python's repr prints enough digits to get the same double back, so the values can later be
    // compared for equality. The error text is handed over only when Python ends with a nonzero
    // exit code.
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys\nfrom opm.io.ecl import ESmry\ns = ESmry(sys.argv[1])\n"
                  "for k in sorted(s.keys()):\n"
                  "    print(k, ' '.join(repr(float(v)) for v in s[k]))\n",
                  smspec});
    python.waitForFinished(60000);
    if (python.exitCode() != 0) problem = QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput());
}

}  // namespace

void TestSummaryReader::initTestCase() {
    if (QStandardPaths::findExecutable("flow").isEmpty()) {
        // Kept as text instead of skipping here, so that each test can report the reason itself.
        skip_ = "flow is not installed (scripts/setup.sh installs libopm-simulators-bin)";
        return;
    }
    for (const char* name : {"UNIFIED", "SPLIT"}) {
        // The simulator names its output after the deck, so the files end up as
        // UNIFIED/UNIFIED.SMSPEC and likewise for SPLIT.
        const QString deck = dir_.filePath(QString(name) + ".DATA");
        Durvex::Test::write_file(deck,
                                 QByteArray::fromStdString(tiny_deck(QString(name) == "UNIFIED")));
        QProcess flow;
        flow.start("flow", {deck, "--output-dir=" + dir_.filePath(name)});
        QVERIFY(flow.waitForFinished(300000));
        QVERIFY2(flow.exitCode() == 0, flow.readAllStandardOutput().right(2000).constData());
    }
}

void TestSummaryReader::reads_what_the_simulator_wrote_data() {
    QTest::addColumn<QString>("run");
    QTest::newRow("one values file") << "UNIFIED";
    QTest::newRow("a file per report step") << "SPLIT";
}

void TestSummaryReader::reads_what_the_simulator_wrote() {
    QFETCH(QString, run);
    if (!skip_.isEmpty()) QSKIP(qPrintable(skip_));
    const QString smspec = dir_.filePath(run + "/" + run + ".SMSPEC");
    // Makes sure that the second run really has separate files, the tenth being that of the last
    // report step. Otherwise both rows could read the same kind of output unnoticed.
    QVERIFY(run != "SPLIT" || QFile::exists(dir_.filePath("SPLIT/SPLIT.S0010")));
    QString problem;
    const QString dump = reference_dump(smspec, problem);
    // This has to come before the check of problem, or a machine without the Python module would
    // fail instead of skip.
    if (problem.contains("No module named"))
        QSKIP("python3-opm-common is not installed (scripts/setup.sh installs it)");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    Orvane::SummaryData data;
    Orvane::SummaryReader reader;
    QVERIFY2(reader.read(smspec.toStdString(), data), reader.error().c_str());
    std::map<std::string, std::vector<double>> ours;
    for (size_t v = 0; v < data.keys.size(); ++v) ours[data.keys[v]] = data.values[v];
    std::map<std::string, std::vector<double>> theirs;
    for (const QString& line : dump.split('\n', Qt::SkipEmptyParts)) {
        QStringList words = line.split(' ');
        // Taking the first word off leaves only values in the list. It works because keys such as
        // BPR:2,3,1 contain no blank.
        std::vector<double>& values = theirs[words.takeFirst().toStdString()];
        for (const QString& w : words) values.push_back(w.toDouble());
    }
    // The same vectors under the same keys (wells, cells as I,J,K), every value the same.
    std::vector<std::string> our_keys, their_keys;
    // Both maps are sorted by key, so the order in which either reader lists its vectors doesn't
    // matter.
    for (const auto& [k, v] : ours) our_keys.push_back(k);
    for (const auto& [k, v] : theirs) their_keys.push_back(k);
    QCOMPARE(our_keys, their_keys);
    for (const char* k : {"BPR:2,3,1", "BPR:3,1,1", "WBHP:P", "WWIR:I", "FWCT"})
        QVERIFY2(ours.count(k), k);
    for (const auto& [k, v] : theirs) QVERIFY2(ours[k] == v, k.c_str());
    QCOMPARE(data.steps(), ours["TIME"].size());
    // The ten steps of 30 days in the deck add up to 300.
    QCOMPARE(ours["TIME"].back(), 300.0);
    QCOMPARE(data.units[size_t(data.index("WBHP:P"))], std::string("PSIA"));
}

void TestSummaryReader::damaged_runs_are_refused_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("values missing") << "remove"
                                    << "no summary values beside it";
    QTest::newRow("values cut short") << "truncate"
                                      << "UNSMRY";
    QTest::newRow("not a summary") << "grid"
                                   << "no KEYWORDS array";
}

void TestSummaryReader::damaged_runs_are_refused() {
    QFETCH(QString, damage);
    QFETCH(QString, message);
    if (!skip_.isEmpty()) QSKIP(qPrintable(skip_));
    const QString folder = dir_.filePath("damaged_" + damage);
    // Each kind of damage gets a folder of its own, so the simulator's files stay whole for the
    // other rows.
    QVERIFY(QDir().mkpath(folder));
    QString smspec = folder + "/UNIFIED.SMSPEC";
    QVERIFY(QFile::copy(dir_.filePath("UNIFIED/UNIFIED.SMSPEC"), smspec));
    if (damage != "remove") {
        QVERIFY(QFile::copy(dir_.filePath("UNIFIED/UNIFIED.UNSMRY"), folder + "/UNIFIED.UNSMRY"));
        QFile values(folder + "/UNIFIED.UNSMRY");
        // Only the "truncate" row loses half of the values file; for "grid" the size stays as it
        // is. For "remove" the file was never copied.
        QVERIFY(values.resize(damage == "truncate" ? values.size() / 2 : values.size()));
    }
    // The grid file of the good run is a readable file of the same simulator, but not a summary.
    if (damage == "grid") smspec = dir_.filePath("UNIFIED/UNIFIED.EGRID");

    Orvane::SummaryData data;
    // A key put in beforehand shows whether a refused read has changed the caller's data.
    data.keys = {"kept"};
    Orvane::SummaryReader reader;
    QVERIFY(!reader.read(smspec.toStdString(), data));
    QVERIFY2(QString::fromStdString(reader.error()).contains(message), reader.error().c_str());
    QCOMPARE(data.keys, std::vector<std::string>{"kept"});  // untouched
}
