/*
 * Builds a small faulted grid, exports it with Orvane's own commands and checks the files written.
 * Two tests hand them to outside programs: Python scripts using OPM's readers compare them with
 * the grid's arrays, or with the files a run of flow writes, and print "ok" or a list of
 * differences. The other two import the exported grid back and compare its map axes or length
 * unit, or expect the export to be refused. The tests share one temporary folder and reuse names
 * such as G.EGRID in it, so each has to write its own files before it reads them.
 */
#include "TestSimulatorFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "DarezerLib.h"
#include "GridOpsFixture.h"
#include "Logger.h"
#include "SGrid.h"
#include "SGridBuilder.h"

using namespace Orvane;
namespace fx = GridOpsFixture;

namespace {

const char* const python = "/usr/bin/python3";

// A failed QVERIFY in here records the failure but returns only from this helper, so the calling
// test goes on. The bytes are on disk when the helper returns, because the QFile closes as it goes
// out of scope; an existing file is overwritten.
void write(const std::string& path, const QByteArray& bytes) {
    QFile f(QString::fromStdString(path));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that can't be opened gives an empty array, the same as an empty file, so callers compare
// with bytes that are not empty.
QByteArray contents(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Matches any part of a message, at warning level only. It searches the whole log, so a check that
// something was not warned of holds only if the log no longer has the messages of earlier rows.
bool warned(const std::string& text) {
    for (const Message& m : Logger::instance()->messages())
        if (m.level == MessageLevel::Warning && m.text.find(text) != std::string::npos) return true;
    return false;
}

// Tries the imports in a child process. A missing interpreter makes waitForFinished return false,
// and a missing module ends Python with a nonzero exit code, so both lead the tests to skip
// instead of fail.
bool has_reference_reader() {
    QProcess probe;
    probe.start(python, {"-c", "import opm.io.ecl, opm.io.parser"});
    return probe.waitForFinished(60000) && probe.exitCode() == 0;
}

// What a Python script run on `dir` prints, its errors after it.
QString run_python(const QString& script, const QString& dir) {
    QProcess p;
    // With -c the script itself is not a file, so the folder after it arrives as sys.argv[1].
    p.start(python, {"-c", script, dir});
    if (!p.waitForFinished(120000)) return "python did not finish";
    // Errors are joined to the output so that a traceback makes the text differ from "ok" and
    // shows up in the failed comparison. Trimming takes off the newline that print adds.
    return (QString(p.readAllStandardOutput()) + QString(p.readAllStandardError())).trimmed();
}

// 6 x 5 x 3 cells of 40 x 30 x 5 m with a fault of 7 m across I = 4, cells with
// (i + j + k) % 5 == 0 inactive, placed on UTM map axes; PORO and PERMX/Y/Z in every cell, all
// exact in single precision but for PORO's 0.1 + 0.01 n.
SGrid* model(const std::string& name) {
    SGrid* g = SGridBuilder(6, 5, 3)
                   .cell_size(40, 30, 5)
                   .origin(1000, 2000, 2000)
                   .fault(0, 3, 7)
                   .add(name);
    std::vector<unsigned char> actnum(g->cell_count(), 1);
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 6; ++i)
                if ((i + j + k) % 5 == 0) actnum[g->cell_index(i, j, k)] = 0;
    g->set_actnum(actnum);
    GridProperty* poro = g->add_property("PORO", "porosity");
    // Values rise with the cell index, so a change in cell order shows. The fifth letter of the
    // name picks out PERMZ, which gets a quarter of the others: cell 3 has 13 in PERMX and PERMY
    // and 3.25 in PERMZ.
    for (const char* perm : {"PERMX", "PERMY", "PERMZ"}) {
        GridProperty* p = g->add_property(perm, "permeability");
        for (size_t c = 0; c < g->cell_count(); ++c)
            p->values()[c] = float(10 + c) * (perm[4] == 'Z' ? 0.25f : 1.0f);
    }
    // The values repeat every ten cells, from 0.10 to 0.19.
    for (size_t c = 0; c < g->cell_count(); ++c) poro->values()[c] = 0.1f + 0.01f * float(c % 10);
    GridMapInfo map;
    map.map_units = "METRES";
    // These coordinates are exact in single precision too, where neighbouring numbers lie 0.5
    // apart near 6.8 million and 1/32 apart near 457 thousand. An export in either precision can
    // therefore be compared for equality.
    map.map_axes = {456789.125, 6789012.5, 456789.125, 6789000.5, 456800.75, 6789000.5};
    map.grid_unit = {"METRES"};
    g->set_map_info(map);
    return g;
}

// The grid's arrays as the test knows them, for the Python scripts to compare with.
void write_expected(const SGrid& g, const std::string& path, const QString& precision) {
    QJsonObject o;
    // Each value goes out as a double, which holds floats and the ACTNUM bytes exactly; the script
    // narrows them again to the precision it checks.
    auto array = [](const auto& values) {
        QJsonArray a;
        for (auto v : values) a.append(double(v));
        return a;
    };
    o["precision"] = precision;
    o["COORD"] = array(g.geometry().coord());
    o["ZCORN"] = array(g.geometry().zcorn());
    o["ACTNUM"] = array(g.actnum());
    o["MAPAXES"] = array(g.map_info().map_axes);
    QJsonArray names;
    // The grid must hold all four properties, as model() makes them, since the result of
    // find_property is used without a check.
    for (const char* name : {"PORO", "PERMX", "PERMY", "PERMZ"}) {
        names.append(name);
        o[name] = array(g.find_property(name)->values());
    }
    o["properties"] = names;
    write(path, QJsonDocument(o).toJson());
}

}  // namespace

void TestSimulatorFiles::init() {
    // Runs before each data row as well as each test. The folder belongs to the test object, so
    // files of earlier rows are still in it.
    fx::reset();
    QVERIFY(dir_.isValid());
}

void TestSimulatorFiles::exports_read_back_by_the_reference_reader_data() {
    QTest::addColumn<QString>("precision");
    // The empty text leaves the option out of the command, so this row checks the default and not
    // just the word "single".
    QTest::newRow("single, the default") << "";
    QTest::newRow("double") << "double";
}

// OPM's readers, apart from ours, find in every export the arrays the grid holds: the binary
// grid in the precision asked, the INIT arrays for the active cells, the GRDECL text with and
// without its geometry.
void TestSimulatorFiles::exports_read_back_by_the_reference_reader() {
    QFETCH(QString, precision);
    if (!has_reference_reader()) QSKIP("python3-opm-common is not installed");
    const SGrid* g = model("g");
    const std::string on = "orvane on SGrid g ";
    const std::string option = precision.isEmpty() ? "" : " precision " + precision.toStdString();
    // This one command also has to produce G.INIT beside the grid file, as the script opens both.
    QVERIFY2(fx::run(on + "export_egrid file \"" + path("G.EGRID") + "\"" + option),
             fx::last_error().c_str());
    QVERIFY2(fx::run(on + "export_grdecl file \"" + path("G.GRDECL") + "\""),
             fx::last_error().c_str());
    // With geometry 0 the text holds properties alone; the script reports a COORD or ACTNUM found
    // in it.
    QVERIFY2(fx::run(on + "export_grdecl file \"" + path("P.GRDECL") + "\" geometry 0"),
             fx::last_error().c_str());
    write_expected(*g, path("expected.json"), precision.isEmpty() ? "single" : precision);
    // Comparisons are exact, in shape and value. EGRID arrays must also have the type of the
    // chosen precision, REAL or DOUB, and the expected numbers are narrowed to it first. INIT
    // arrays are compared with the expected values picked by ACTNUM, 72 out of 90. GRDECL geometry
    // is compared in double precision, GRDECL properties in single.
    const QString script = R"(
import sys, json, numpy as np
from opm.io.ecl import EclFile
from opm.io.parser import Parser
d = sys.argv[1]
e = json.load(open(d + '/expected.json'))
real = np.float32 if e['precision'] == 'single' else np.float64
problems = []
def same(what, got, want):
    got, want = np.asarray(got), np.asarray(want)
    if got.shape != want.shape or not np.array_equal(got, want):
        problems.append(what)
active = np.array(e['ACTNUM']) == 1
g = EclFile(d + '/G.EGRID')
types = {n: str(t).split('.')[-1] for n, t, _ in g.arrays}
for k in ('COORD', 'ZCORN', 'MAPAXES'):
    if types[k] != ('REAL' if real == np.float32 else 'DOUB'):
        problems.append(k + ' is ' + types[k])
    same('EGRID ' + k, g[k], np.array(e[k], dtype=real))
same('EGRID ACTNUM', g['ACTNUM'], e['ACTNUM'])
i = EclFile(d + '/G.INIT')
for k in e['properties']:
    same('INIT ' + k, i[k], np.array(e[k], dtype=real)[active])
full = Parser().parse(d + '/G.GRDECL')
for k in ('COORD', 'ZCORN', 'MAPAXES'):
    same('GRDECL ' + k, full[k].get_raw_array(), e[k])
same('GRDECL ACTNUM', full['ACTNUM'].get_int_array(), e['ACTNUM'])
props = Parser().parse(d + '/P.GRDECL')
if 'COORD' in props or 'ACTNUM' in props:
    problems.append('P.GRDECL holds its grid')
for deck, name in ((full, 'GRDECL '), (props, 'properties-only GRDECL ')):
    for k in e['properties']:
        same(name + k, np.float32(deck[k].get_raw_array()), np.array(e[k], dtype=np.float32))
print('; '.join(problems) if problems else 'ok')
)";
    QCOMPARE(run_python(script, dir_.path()), QString("ok"));
}

// The simulator runs a deck that takes its grid from an exported EGRID and its properties from
// a properties-only GRDECL, and the grid and INIT files it writes itself hold what ours hold,
// in the same layout.
void TestSimulatorFiles::simulator_runs_on_the_exported_grid() {
    const QString flow = QStandardPaths::findExecutable("flow");
    if (flow.isEmpty()) QSKIP("the simulator (flow) is not installed");
    if (!has_reference_reader()) QSKIP("python3-opm-common is not installed");
    // The returned pointer isn't needed, because the commands find the grid by its name.
    model("g");
    QVERIFY2(fx::run("orvane on SGrid g export_egrid file \"" + path("G.EGRID") + "\""),
             fx::last_error().c_str());
    QVERIFY2(
        fx::run("orvane on SGrid g export_grdecl file \"" + path("P.GRDECL") + "\" geometry 0"),
        fx::last_error().c_str());
    write(path("RUN.DATA"), R"(RUNSPEC
DIMENS
 6 5 3 /
METRIC
OIL
WATER
TABDIMS
/
EQLDIMS
/
WELLDIMS
 2 1 1 2 /
START
 1 JAN 2020 /
GRID
INIT
GDFILE
 'G.EGRID' /
INCLUDE
 'P.GRDECL' /
PROPS
SWOF
 0.2 0 1 0
 1.0 1 0 0 /
PVDO
 100 1.2 1.0
 400 1.1 1.1 /
PVTW
 200 1.0 4e-5 0.5 0 /
DENSITY
 850 1000 1 /
ROCK
 200 4e-5 /
SOLUTION
EQUIL
 2005 250 2100 0 1000 0 /
SCHEDULE
WELSPECS
 P G 6 5 1* OIL /
 I G 1 2 1* WATER /
/
COMPDAT
 P 6 5 1 1 OPEN 1* 1* 0.2 /
 I 1 2 1 1 OPEN 1* 1* 0.2 /
/
WCONPROD
 P OPEN ORAT 50 4* 100 /
/
WCONINJE
 I WATER OPEN RATE 50 1* 400 /
/
TSTEP
 10 /
END
)");
    QProcess sim;
    // The command line and the deck name their files without a folder, so the simulator must run
    // inside the temporary one.
    sim.setWorkingDirectory(dir_.path());
    sim.start(flow, {"RUN.DATA", "--output-dir=out"});
    QVERIFY(sim.waitForFinished(120000));
    // On failure only the last 2000 bytes of the output are shown, where the run ended.
    QVERIFY2(sim.exitCode() == 0, sim.readAllStandardOutput().right(2000).constData());
    // Layout means the name, type and length of each array in file order; GDORIENT is left out of
    // our list before comparing. The values of the named grid arrays and the properties must then
    // be equal one by one. The INIT headers are compared by layout, and only seven entries of
    // INTEHEAD by value.
    const QString script = R"(
import sys, numpy as np
from opm.io.ecl import EclFile
d = sys.argv[1]
problems = []
# The grid's arrays up to ENDGRID: the simulator adds the fault's connections after it.
def layout(f, skip=()):
    out = [(n, str(t).split('.')[-1], c) for n, t, c in f.arrays if n not in skip]
    ends = [i for i, a in enumerate(out) if a[0] == 'ENDGRID']
    return out[:ends[0] + 1] if ends else out
def same(what, a, b):
    if list(a) != list(b):
        problems.append('%s: ours %s, the simulator %s' % (what, list(a)[:12], list(b)[:12]))
ours_g, sim_g = EclFile(d + '/G.EGRID'), EclFile(d + '/out/RUN.EGRID')
same('grid layout', layout(ours_g, ('GDORIENT',)), layout(sim_g))
for k in ('FILEHEAD', 'MAPUNITS', 'GRIDUNIT', 'GRIDHEAD', 'MAPAXES', 'COORD', 'ZCORN', 'ACTNUM'):
    same(k, ours_g[k], sim_g[k])
ours_i, sim_i = EclFile(d + '/G.INIT'), EclFile(d + '/out/RUN.INIT')
heads = ('INTEHEAD', 'LOGIHEAD', 'DOUBHEAD')
same('INIT headers', [a for a in layout(ours_i) if a[0] in heads],
     [a for a in layout(sim_i) if a[0] in heads])
for i in (1, 2, 8, 9, 10, 11, 94):
    if ours_i['INTEHEAD'][i] != sim_i['INTEHEAD'][i]:
        problems.append('INTEHEAD[%d] %d, the simulator %d' % (i, ours_i['INTEHEAD'][i], sim_i['INTEHEAD'][i]))
for k in ('PORO', 'PERMX', 'PERMY', 'PERMZ'):
    same('INIT ' + k, ours_i[k], sim_i[k])
print('; '.join(problems) if problems else 'ok')
)";
    QCOMPARE(run_python(script, dir_.path()), QString("ok"));
}

void TestSimulatorFiles::map_axes_and_texts_data() {
    QTest::addColumn<QString>("precision");
    QTest::addColumn<QString>("map_units");
    QTest::addColumn<QString>("grid_unit");
    QTest::addColumn<QString>("message");  // the refusal, or the warning of a written file
    // Near 6.79 million single-precision numbers are 0.5 apart, so the 6789012.345 set by the test
    // is written as 6789012.5. The difference is the 0.155 of the message.
    QTest::newRow("UTM axes rounded in single precision")
        << "single"
        << "METRES"
        << "METRES"
        << "MAPAXES is written in single precision, as the simulator writes it, which moves its "
           "points by up to 0.155 METRES; precision double keeps them";
    QTest::newRow("UTM axes kept in double precision") << "double"
                                                       << "METRES"
                                                       << "METRES"
                                                       << "";
    // KILOMETRES has 10 characters and CENTIMETRES in the next row 11, while METRES fits the 8
    // with its 6.
    QTest::newRow("map unit longer than a text of the file")
        << "single"
        << "KILOMETRES"
        << "METRES"
        << "MAPUNITS holds \"KILOMETRES\", longer than the 8 characters a text of the file holds";
    QTest::newRow("grid unit longer than a text of the file")
        << "double"
        << "METRES"
        << "CENTIMETRES"
        << "GRIDUNIT holds \"CENTIMETRES\", longer than the 8 characters a text of the file "
           "holds";
}

void TestSimulatorFiles::map_axes_and_texts() {
    QFETCH(QString, precision);
    QFETCH(QString, map_units);
    QFETCH(QString, grid_unit);
    QFETCH(QString, message);
    SGrid* g = model("g");
    GridMapInfo map = g->map_info();
    map.map_axes[1] = 6789012.345;  // half a metre from a single-precision number
    map.map_units = map_units.toStdString();
    map.grid_unit = {grid_unit.toStdString()};
    g->set_map_info(map);
    // A refused export must leave no trace: the old bytes stay in G.EGRID and no G.INIT appears.
    // An earlier row may have left a G.INIT in the shared folder, so it is removed first.
    write(path("G.EGRID"), "kept");
    QFile::remove(dir_.filePath("G.INIT"));
    // The wording of the message decides what the row expects. A new refusal row needs "longer
    // than" in its text, or the test will take it for a warning and expect the export to succeed.
    const bool refused = message.contains("longer than");
    const bool done = fx::run("orvane on SGrid g export_egrid file \"" + path("G.EGRID") +
                              "\" precision " + precision.toStdString());
    if (refused) {
        QVERIFY(!done);
        QCOMPARE(QString::fromStdString(fx::last_error()).contains(message), true);
        QCOMPARE(contents(path("G.EGRID")), QByteArray("kept"));
        QVERIFY(!QFile::exists(dir_.filePath("G.INIT")));
        return;
    }
    QVERIFY2(done, fx::last_error().c_str());
    // An empty message asks for more than no check: nothing about MAPAXES may have been warned of.
    QVERIFY(message.isEmpty() ? !warned("MAPAXES") : warned(message.toStdString()));
    QVERIFY2(fx::run("orvane import_egrid name back file \"" + path("G.EGRID") + "\""),
             fx::last_error().c_str());
    // The file read back can only hold what was written, so for single precision the expected axes
    // take the same rounding through float.
    std::vector<double> axes = map.map_axes;
    if (precision == "single")
        for (double& v : axes) v = double(float(v));
    QCOMPARE(DarezerLib::instance()->find_sgrid("back")->map_info().map_axes, axes);
    // Our own header arrays are read back without a word.
    QVERIFY(!warned("skipped"));
}

void TestSimulatorFiles::length_unit_data() {
    QTest::addColumn<QString>("grid_unit");  // the grid's own GRIDUNIT, if any
    QTest::addColumn<QString>("deck");       // RUNSPEC unit keyword of the deck it came from
    QTest::addColumn<QString>("option");
    // A blank in this column marks a refusal, since the unit names are single words; length_unit()
    // tells the two kinds of row apart by it.
    QTest::addColumn<QString>("written");  // GRIDUNIT read back, or the refusal
    QTest::newRow("the grid's own") << "FEET"
                                    << ""
                                    << ""
                                    << "FEET";
    QTest::newRow("not known: METRES") << ""
                                       << ""
                                       << ""
                                       << "METRES";
    QTest::newRow("named") << ""
                           << ""
                           << " length_unit FEET"
                           << "FEET";
    QTest::newRow("field deck") << ""
                                << "FIELD"
                                << ""
                                << "FEET";
    QTest::newRow("lab deck") << ""
                              << "LAB"
                              << ""
                              << "CM";
    // NONE isn't written to the deck, which then has no unit keyword at all. The result is METRES,
    // as in the "not known" row, but here without a warning, because the grid came from a deck.
    QTest::newRow("deck naming no unit system") << ""
                                                << "NONE"
                                                << ""
                                                << "METRES";
    // The option can supply a unit but not override one the grid already has; the export is
    // refused when the two differ.
    QTest::newRow("named against the grid's own") << "METRES"
                                                  << ""
                                                  << " length_unit FEET"
                                                  << "the lengths of g are in METRES, not in FEET";
    QTest::newRow("unknown name") << ""
                                  << ""
                                  << " length_unit YARDS"
                                  << "option \"length_unit\" must be METRES, FEET or CM";
}

// The simulator converts the grid's lengths from the file's unit to its deck's: the unit
// written is the one the lengths are in.
void TestSimulatorFiles::length_unit() {
    QFETCH(QString, grid_unit);
    QFETCH(QString, deck);
    QFETCH(QString, option);
    QFETCH(QString, written);
    if (deck.isEmpty()) {
        SGrid* g = SGridBuilder(2, 2, 1).add("g");
        // Without a GRIDUNIT the map info is left at its defaults, which makes the built grid one
        // of unknown unit.
        GridMapInfo map;
        if (!grid_unit.isEmpty()) map.grid_unit = {grid_unit.toStdString()};
        g->set_map_info(map);
    } else {
        const QString runspec = deck == "NONE" ? "" : deck + "\n";
        // Two cells side by side: six pillars of six numbers each in COORD, and 16 corner depths
        // in ZCORN, eight at 0 for the tops and eight at 1 for the bottoms.
        write(path("D.DATA"),
              ("RUNSPEC\nDIMENS\n 2 1 1 /\n" + runspec +
               "GRID\nSPECGRID\n 2 1 1 1 F /\nCOORD\n 0 0 0 0 0 1  1 0 0 1 0 1  2 0 0 2 0 1\n"
               " 0 1 0 0 1 1  1 1 0 1 1 1  2 1 0 2 1 1 /\nZCORN\n 8*0 8*1 /\n")
                  .toUtf8());
        QVERIFY2(fx::run("orvane import_grdecl name g file \"" + path("D.DATA") + "\""),
                 fx::last_error().c_str());
    }
    const bool done = fx::run("orvane on SGrid g export_egrid file \"" + path("G.EGRID") + "\"" +
                              option.toStdString());
    if (written.contains(' ')) {
        QVERIFY(!done);
        QCOMPARE(QString::fromStdString(fx::last_error()).contains(written), true);
        return;
    }
    QVERIFY2(done, fx::last_error().c_str());
    // Only a unit guessed for want of any other is warned of.
    QCOMPARE(warned("the length unit of g is not known"),
             grid_unit.isEmpty() && deck.isEmpty() && option.isEmpty());
    QVERIFY2(fx::run("orvane import_egrid name back file \"" + path("G.EGRID") + "\""),
             fx::last_error().c_str());
    // The unit must come back as a list of exactly one text.
    QCOMPARE(DarezerLib::instance()->find_sgrid("back")->map_info().grid_unit,
             std::vector<std::string>{written.toStdString()});
}
