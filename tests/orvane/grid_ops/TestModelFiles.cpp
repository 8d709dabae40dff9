/*
 * Moves grid models through text GRDECL files and binary EGRID and INIT files with the program's
 * own command strings, then compares what comes back with the source grid. Most tests build a grid
 * with model() or fx::sample, run an export or import through fx::run, and look the result up by
 * name in DarezerLib. The import tests get their binary input from FortranRecordWriter, so the
 * reader is not judged by files of the program's own exporter. Refusal tests check the message and
 * also that the target file or the grid registry stayed as it was. Files go to one directory that
 * init() does not empty.
 */
#include "TestModelFiles.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstring>

#include "DarezerLib.h"
#include "EgridWriter.h"
#include "FortranRecordWriter.h"
#include "GrdeclExportKeywords.h"
#include "GrdeclReader.h"
#include "GridOpsFixture.h"
#include "Logger.h"
#include "SGrid.h"
#include "SGridBuilder.h"
#include "SGridDeckConverter.h"

using namespace Orvane;
namespace fx = GridOpsFixture;

// QFETCH and addColumn carry GridMapInfo through QVariant, which needs this declaration. It has to
// stand at global scope, outside any namespace, and before the first use of the type as a column.
Q_DECLARE_METATYPE(Orvane::GridMapInfo)

namespace {

// QVERIFY returns from the function it stands in, so a file that cannot be opened marks the test
// as failed but the caller still goes on. The bytes reach the disk when f is destroyed at the end,
// so a command run after this call sees the whole file.
void write(const std::string& path, const QByteArray& bytes) {
    QFile f(QString::fromStdString(path));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives an empty array, so comparing with a non-empty expected text
// also fails when the file is missing.
QByteArray contents(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 10 x 8 x 3 cells: ZCORN (1920 values) and the property arrays span several records. Cells
// with (i + j + k) % 7 == 0 are inactive; every value is exact in single precision.
SGrid* model(const std::string& name) {
    // With these sizes and this origin the corner coordinates are whole numbers that a float holds
    // exactly. That is why the tests can compare COORD and ZCORN with QCOMPARE even after a trip
    // through a single precision file.
    SGrid* g = SGridBuilder(10, 8, 3).cell_size(50, 40, 4).origin(1000, 2000, 1500).add(name);
    // Cells start active and the loop switches off 34 of the 240, which leaves the 206 active
    // cells that the expected messages below quote. A change of the pattern changes those counts.
    std::vector<unsigned char> actnum(g->cell_count(), 1);
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 10; ++i)
                if ((i + j + k) % 7 == 0) actnum[g->cell_index(i, j, k)] = 0;
    g->set_actnum(actnum);
    GridProperty* poro = g->add_property("PORO", "porosity");
    GridProperty* perm = g->add_property("PERMX", "permeability");
    GridProperty* sat = g->add_property("SATNUM", "indicator");
    // Cell 37, for example, gets 37 % 32 = 5, so PORO 5 / 128 = 0.0390625, PERMX 18.5 and SATNUM 1
    // + 37 % 3 = 2. PERMX differs in each active cell, so values put into the wrong cell show up.
    for (size_t c = 0; c < g->cell_count(); ++c) {
        poro->values()[c] = g->is_active(c) ? float(c % 32) / 128.0f : poro->no_data_value();
        perm->values()[c] = g->is_active(c) ? float(c) * 0.5f : perm->no_data_value();
        // Inactive cells get a plain 0 here, whereas the two properties above get their no-data
        // value.
        sat->values()[c] = g->is_active(c) ? float(1 + c % 3) : 0.0f;
    }
    GridMapInfo map;
    map.map_units = "METRES";
    map.map_axes = {0, 100, 0, 0, 100, 0};
    map.grid_unit = {"METRES"};
    map.orientation = {"INC", "INC", "INC", "DOWN", "RIGHT"};
    // Map units, axes, grid unit and orientation are all filled, so a keyword lost on the way to a
    // file or a derived grid makes the map_info() comparisons fail.
    g->set_map_info(map);
    return g;
}

// The EGRID and INIT files of `g`; `per_active` gives the INIT arrays for active cells only.
// `fault` spoils them: "cut" ends the grid file after ZCORN, "actnum=V" puts V in ACTNUM of
// cell (4, 2, 1), "swapped" gives I and J swapped in the INIT header, "active" one active cell
// more there, "short" one PORO value less.
void write_egrid(const SGrid& g, const std::string& egrid, const std::string& init, bool big_endian,
                 bool doubles, bool per_active, const QString& fault = {}) {
    // The grid file is put together in memory first. The order of the calls is the order of the
    // records, and the byte offsets expected in egrid_import_refusals_data follow from it: a
    // record added or resized before ACTNUM or PORO moves them.
    Durvex::Test::FortranRecordWriter grid(big_endian, doubles);
    grid.ints("FILEHEAD", std::vector<int>(100, 0));
    grid.texts("MAPUNITS", {"METRES"});
    // The width of 4 is given outright, so MAPAXES stays single precision when doubles is set.
    // PERMX and DOUBHEAD in the INIT file have fixed widths too, which makes one file mix both
    // kinds.
    grid.reals("MAPAXES", {0, 100, 0, 0, 100, 0}, 4);
    // The second string is blank while model() sets a single grid unit, so the map_info()
    // comparison passes only if the reader drops the blank entry.
    grid.texts("GRIDUNIT", {"METRES", ""});
    grid.texts("GDORIENT", {"INC", "INC", "INC", "DOWN", "RIGHT"});
    std::vector<int> head(100, 0);
    head[0] = 1, head[1] = g.cells(0), head[2] = g.cells(1), head[3] = g.cells(2);
    grid.ints("GRIDHEAD", head);
    grid.reals("COORD", g.geometry().coord());
    grid.reals("ZCORN", g.geometry().zcorn());
    // The flags are widened to int because the record holds integers, and because the fault
    // values, up to 2147483647, would not fit the unsigned char of the grid.
    std::vector<int> actnum(g.actnum().begin(), g.actnum().end());
    // The indices (3, 1, 0) count from 0 and are the cell (4, 2, 1) of the message, which counts
    // from 1. The number starts after the seven characters of "actnum=".
    if (fault.startsWith("actnum=")) actnum[g.cell_index(3, 1, 0)] = fault.mid(7).toInt();
    // For "cut" both ACTNUM and ENDGRID are left out, while the records from NNCHEAD on are still
    // written.
    if (fault != "cut") {
        grid.ints("ACTNUM", actnum);
        grid.header("ENDGRID", 0, "INTE");
    }
    // Non-neighbour connections and a local grid after the global one are left out.
    grid.ints("NNCHEAD", std::vector<int>(10, 0));
    grid.ints("NNC1", {1, 2});
    grid.ints("NNC2", {12, 13});
    grid.texts("LGR", {"LGR1"});
    // A second GRIDHEAD, for a local grid of 2 x 2 x 2 cells. It must not replace the 10 x 8 x 3
    // of the global grid, which egrid_reads_every_layout checks through the cell counts.
    grid.ints("GRIDHEAD", {1, 2, 2, 2});
    write(egrid, grid.out);

    Durvex::Test::FortranRecordWriter props(big_endian, doubles);
    // The header as the simulator writes it: 411 integers, the grid at 9 - 12 (1-based).
    std::vector<int> inte(411, 0);
    inte[2] = 1;
    // Only the header is swapped, the arrays keep their order. The total of 240 cells and the
    // active count still agree then, so the reader has to compare each direction by itself to
    // notice.
    inte[8] = g.cells(fault == "swapped" ? 1 : 0);
    inte[9] = g.cells(fault == "swapped" ? 0 : 1);
    inte[10] = g.cells(2);
    // The comparison with "active" adds 1 when true, which turns 206 into 207.
    inte[11] = int(std::count(g.actnum().begin(), g.actnum().end(), 1)) + (fault == "active");
    props.ints("INTEHEAD", inte);
    props.ints("LOGIHEAD", std::vector<int>(15, 1), "LOGI");
    props.reals("DOUBHEAD", std::vector<double>(91, 2.5), 8);
    props.texts("NAMES", {"PORO", "PERMX"});
    // Collects put(c) in cell order, for 206 cells with per_active and for 240 without. The arrays
    // built below go through it, so they share one layout within a file.
    auto cells = [&](auto&& put) {
        std::vector<double> v;
        for (size_t c = 0; c < g.cell_count(); ++c)
            if (!per_active || g.is_active(c)) v.push_back(put(c));
        return v;
    };
    const GridProperty* poro = g.find_property("PORO");
    const GridProperty* perm = g.find_property("PERMX");
    const GridProperty* sat = g.find_property("SATNUM");
    // A layout with every cell needs some number for cells without a value, and 0 stands in for
    // it. Such a file cannot tell an empty cell from a true zero.
    auto value = [](const GridProperty* p, size_t c) {
        return p->has_value(c) ? double(p->values()[c]) : 0.0;
    };
    std::vector<double> poro_values = cells([&](size_t c) { return value(poro, c); });
    // Leaves 205 values when per_active is set, which matches neither the 206 active cells nor the
    // 240 cells of the grid.
    if (fault == "short") poro_values.pop_back();
    props.reals("PORO", poro_values);
    props.reals("PERMX", cells([&](size_t c) { return value(perm, c); }), 4);
    std::vector<int> satnum;
    for (double v : cells([&](size_t c) { return value(sat, c); })) satnum.push_back(int(v));
    props.ints("SATNUM", satnum);
    // TRANX has values for the cells but is not in the list of properties that
    // egrid_reads_every_layout expects, so the import has to pass it over.
    props.reals("TRANX", cells([&](size_t) { return 1.0; }));
    write(init, props.out);
}

// Looks for the text anywhere within a warning. Errors and plain messages with the same text do
// not count.
bool warned(const std::string& text) {
    for (const Message& m : Logger::instance()->messages())
        if (m.level == MessageLevel::Warning && m.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

// Qt Test calls this before each test function and again before each of its data rows, so the rows
// can use grid names such as "g" and "source" again.
void TestModelFiles::init() {
    fx::reset();
}

void TestModelFiles::map_keywords_are_read_data() {
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<GridMapInfo>("map");
    GridMapInfo all;
    all.map_units = "FEET";
    all.map_axes = {0, 1.5, 0, 0, 2.5e5, 0};
    all.grid_unit = {"FEET", "MAP"};
    all.orientation = {"INC", "INC", "INC", "DOWN", "RIGHT"};
    QTest::newRow("all four")
        << "MAPUNITS\n 'FEET' /\nMAPAXES\n 0 1.5 0 0 2.5E5 0 /\nGRIDUNIT\n FEET MAP /\n"
           "GDORIENT\n INC INC INC DOWN RIGHT /\n"
        << all;
    // The 1* leaves the second item at its default, and the expected list then has one entry, not
    // two.
    GridMapInfo unit_only;
    unit_only.grid_unit = {"METRES"};
    QTest::newRow("grid unit with a default") << "GRIDUNIT\n'METRES' 1* /\n" << unit_only;
    QTest::newRow("none") << "" << GridMapInfo{};
}

void TestModelFiles::map_keywords_are_read() {
    QFETCH(QString, keywords);
    QFETCH(GridMapInfo, map);
    // The smallest deck that is complete: one cell with 4 pillars of 6 numbers, which makes 24
    // COORD values, and 8 ZCORN values. The map keywords go in front of SPECGRID.
    const std::string text = keywords.toStdString() +
                             "SPECGRID\n1 1 1 1 F /\nCOORD\n0 0 0 0 0 1 1 0 0 1 0 1 0 1 0 0 1 1 1 "
                             "1 0 1 1 1 /\nZCORN\n4*0 4*1 /\n";
    GrdeclReader reader;
    GrdeclDeck deck;
    QVERIFY2(reader.read_buffer(text, deck), reader.error().text().c_str());
    QCOMPARE(deck.map, map);
    QVERIFY(deck.warnings.empty());  // none of them is skipped
}

// Passes the map data through two derived grids and then through a GRDECL file. The split is made
// from the merged grid, so a loss in either command also shows in "split".
void TestModelFiles::map_keywords_follow_new_grids_and_files() {
    SGrid* fine = model("fine");
    const GridMapInfo map = fine->map_info();
    // The sections are pairs of first and last cell counted from 0: 0 to 4 and 5 to 9 together
    // cover the 10 cells of the first axis.
    QVERIFY(
        fx::run("orvane sgrid_merge_multiple_sections name merged sgrid fine direction "
                "\"first axis\" sections 0+4+5+9"));
    QVERIFY2(fx::run("orvane sgrid_subdivide_multiple_sections name split sgrid merged direction "
                     "\"vertical\" sections 0+1+proportional+0"),
             fx::last_error().c_str());
    for (const char* name : {"merged", "split"})
        QCOMPARE(DarezerLib::instance()->find_sgrid(name)->map_info(), map);
    QVERIFY(fx::run("orvane on SGrid split export_grdecl file \"" + path("split.grdecl") + "\""));
    QVERIFY(contents(path("split.grdecl")).startsWith("MAPUNITS\n'METRES' /\n"));
    QVERIFY(fx::run("orvane import_grdecl name back file \"" + path("split.grdecl") + "\""));
    QCOMPARE(DarezerLib::instance()->find_sgrid("back")->map_info(), map);
}

// The rows vary byte order, width of the real numbers and INIT layout. Arrays for every cell come
// once with doubles and once with singles.
void TestModelFiles::egrid_reads_every_layout_data() {
    QTest::addColumn<bool>("big_endian");
    QTest::addColumn<bool>("doubles");
    QTest::addColumn<bool>("per_active");
    QTest::newRow("little endian, single") << false << false << true;
    QTest::newRow("little endian, double") << false << true << true;
    QTest::newRow("big endian, single") << true << false << true;
    QTest::newRow("big endian, double") << true << true << false;
    QTest::newRow("big endian, single, every cell") << true << false << false;
}

void TestModelFiles::egrid_reads_every_layout() {
    QFETCH(bool, big_endian);
    QFETCH(bool, doubles);
    QFETCH(bool, per_active);
    const SGrid* g = model("source");
    write_egrid(*g, path("M.EGRID"), path("M.INIT"), big_endian, doubles, per_active);
    // The INIT file beside the grid file is read without being named.
    QVERIFY2(fx::run("orvane import_egrid name m file \"" + path("M.EGRID") + "\""),
             fx::last_error().c_str());
    const SGrid* m = DarezerLib::instance()->find_sgrid("m");
    QCOMPARE(m->cells(0), 10);
    QCOMPARE(m->cells(2), 3);
    // These are exact comparisons of whole arrays. They hold for the single precision rows too
    // because the numbers of model() survive the change to float.
    QCOMPARE(m->geometry().coord(), g->geometry().coord());
    QCOMPARE(m->geometry().zcorn(), g->geometry().zcorn());
    QCOMPARE(m->actnum(), g->actnum());
    QCOMPARE(m->map_info(), g->map_info());
    QCOMPARE(m->names("properties"), (std::vector<std::string>{"PORO", "PERMX", "SATNUM"}));
    for (const char* name : {"PORO", "PERMX", "SATNUM"}) {
        const GridProperty* a = g->find_property(name);
        const GridProperty* b = m->find_property(name);
        QCOMPARE(b->class_name(), a->class_name());
        for (size_t c = 0; c < g->cell_count(); ++c)
            if (g->is_active(c)) QCOMPARE(b->values()[c], a->values()[c]);
    }
    // Cell 0 is inactive, as 0 + 0 + 0 is divisible by 7. With every cell in the file it would
    // carry the written 0, so the check makes sense only for the active-only layout.
    if (per_active)  // cells without a value in the file have none
        QVERIFY(!m->find_property("PORO")->has_value(0));
    // Skipped sections are reported as a warning and must not set the last error.
    QVERIFY2(fx::last_error().empty(), fx::last_error().c_str());
    QVERIFY(warned("M.EGRID: skipped local grids, non-neighbour connections"));
}

void TestModelFiles::egrid_faults_name_record_and_offset_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("cut inside ZCORN") << "cut"
                                      << "ZCORN (at byte";
    QTest::newRow("closing count differs") << "trail"
                                           << "opens with";
    QTest::newRow("not a grid file") << "text"
                                     << "not a binary grid file";
    QTest::newRow("ZCORN of the wrong size") << "short zcorn"
                                             << "ZCORN (at byte";
    QTest::newRow("no grid head") << "no head"
                                  << "COORD (at byte 0) comes before GRIDHEAD";
    QTest::newRow("unknown type") << "type"
                                  << "unknown value type 'QQQQ'";
    QTest::newRow("more values announced than the file holds") << "announced"
                                                               << "ends before";
    QTest::newRow("not a number in COORD") << "nan"
                                           << "not a finite number";
}

// Builds a short grid file from GRIDHEAD, COORD and ZCORN alone and spoils it in one way per row.
// Some faults change the values before they are written, others patch the finished bytes. Each
// time the import has to fail, name the file and leave no grid behind.
void TestModelFiles::egrid_faults_name_record_and_offset() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    const SGrid* g = model("source");
    Durvex::Test::FortranRecordWriter w(true, false);
    std::vector<double> coord = g->geometry().coord();
    if (fault == "nan") coord[5] = std::nan("");
    if (fault != "no head") w.ints("GRIDHEAD", {1, 10, 8, 3});
    w.reals("COORD", coord);
    // Byte position where the ZCORN header will start, taken before it is written. The patches
    // below count from here.
    const int zcorn_at = int(w.out.size());
    std::vector<double> zcorn = g->geometry().zcorn();
    if (fault == "short zcorn") zcorn.pop_back();
    w.reals("ZCORN", zcorn);
    QByteArray bytes = w.out;
    // The header record takes 24 bytes and the opening count of the first data record 4, so the
    // cut falls 2972 bytes into the values, well before that record ends.
    if (fault == "cut") bytes.truncate(zcorn_at + 3000);
    // In big endian order the last byte of the file is the lowest byte of the closing count, so
    // adding 1 makes the count one larger than the opening one.
    if (fault == "trail") bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] + 1);
    if (fault == "text") bytes = "SPECGRID\n 1 1 1 /\n";
    // The value type follows the 4-byte opening count, the 8 characters of the name and the 4
    // bytes of the number of values, which gives 16.
    if (fault == "type") bytes.replace(zcorn_at + 16, 4, "QQQQ");
    // The header promises 594 COORD values, the right number for 11 x 9 pillars of 6, but the file
    // stops after an opening count of 8 bytes.
    if (fault == "announced") {
        Durvex::Test::FortranRecordWriter a(true, false);
        a.ints("GRIDHEAD", {1, 10, 8, 3});
        a.header("COORD", 594, "REAL");
        a.i32(8);
        bytes = a.out;
    }
    write(path("bad.EGRID"), bytes);
    QVERIFY(!fx::run("orvane import_egrid name bad file \"" + path("bad.EGRID") + "\""));
    QVERIFY2(QString::fromStdString(fx::last_error()).contains(message), fx::last_error().c_str());
    QVERIFY2(fx::last_error().find("bad.EGRID") != std::string::npos, fx::last_error().c_str());
    QVERIFY(!DarezerLib::instance()->exists("bad"));
}

void TestModelFiles::egrid_import_refusals_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("cut at a record boundary before ACTNUM") << "cut"
                                                            << "M.EGRID: no ENDGRID";
    // The check has to be made on the full integer: cast to unsigned char, -1 and 2147483647 would
    // both become 255. The offset 11208 is the sum of the records before ACTNUM, with ZCORN taking
    // 24 + 1920 x 4 + 2 x 8 = 7720 bytes of it.
    for (const char* v : {"-1", "2", "255", "2147483647"})
        QTest::newRow(qPrintable(QString("ACTNUM %1").arg(v)))
            << QString("actnum=%1").arg(v)
            << QString("ACTNUM (at byte 11208): %1 in cell (4, 2, 1) is neither 0 nor 1").arg(v);
    QTest::newRow("I and J swapped in the INIT header")
        << "swapped"
        << "gives 8 x 10 x 3 cells, 206 active; the grid has 10 x 8 x 3, 206 active: the INIT "
           "file belongs to another grid";
    QTest::newRow("INIT of another activity") << "active"
                                              << "207 active; the grid has 10 x 8 x 3, 206 active";
    // Offset 2576 is the length of the four records before PORO: INTEHEAD 1676, LOGIHEAD 92,
    // DOUBHEAD 760 and NAMES 48 bytes.
    QTest::newRow("INIT array of another size")
        << "short"
        << "PORO (at byte 2576) holds 205 values, the grid has 240 cells and 206 active ones";
}

// A grid file cut short, an activity other than 0 and 1, an INIT file of another grid: the
// import is refused, naming the file, the record and the cell, and the model stays as it was.
void TestModelFiles::egrid_import_refusals() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    write_egrid(*model("source"), path("M.EGRID"), path("M.INIT"), true, false, true, fault);
    // Taken after model() has added "source", so the later comparison shows that the refused
    // import neither added nor removed a grid.
    const std::vector<std::string> names = fx::registry_names();
    QVERIFY(!fx::run("orvane import_egrid name m file \"" + path("M.EGRID") + "\""));
    QVERIFY2(QString::fromStdString(fx::last_error()).contains(message), fx::last_error().c_str());
    QCOMPARE(fx::registry_names(), names);
}

// An export without cell keywords still replaces the INIT file beside it, so that an older one
// of the same cell count is not read with the new grid.
void TestModelFiles::egrid_export_replaces_the_init_beside() {
    // The old INIT file has arrays of 240 values, which would fit the new grid by size. If it were
    // left in place, "back" would come in with properties instead of none.
    write_egrid(*model("old"), path("OUT.EGRID"), path("OUT.INIT"), true, false, false);
    SGridBuilder(10, 8, 3).cell_size(20, 20, 2).add("plain");
    QVERIFY2(fx::run("orvane on SGrid plain export_egrid file \"" + path("OUT.EGRID") + "\""),
             fx::last_error().c_str());
    QVERIFY2(fx::run("orvane import_egrid name back file \"" + path("OUT.EGRID") + "\""),
             fx::last_error().c_str());
    QCOMPARE(DarezerLib::instance()->find_sgrid("back")->property_count(), 0);
    QVERIFY(!warned("INTEHEAD"));
}

// The file holds each array's count in 32 bits: a grid beyond it is refused with the limit,
// before anything is written (here the limit is lowered instead of making 268 M cells).
void TestModelFiles::egrid_writer_refuses_counts_the_file_cannot_hold() {
    GrdeclDeck deck = SGridDeckConverter::geometry_deck(*SGridBuilder(3, 2, 4).add("g"));
    EgridWriter writer;
    writer.set_max_array_values(191);  // ZCORN holds 8 x 24 = 192
    std::string grid = "untouched", init = "untouched";
    QVERIFY(!writer.write_bytes(deck, true, grid, init));
    QCOMPARE(QString::fromStdString(writer.error()),
             QString("ZCORN would hold 192 values, more than the 191 an array of the file can "
                     "hold"));
    // A refusal must leave the caller's output strings alone. The next call, with a limit of
    // exactly 192, shows that the limit itself is still allowed.
    QCOMPARE(grid, std::string("untouched"));
    writer.set_max_array_values(192);
    QVERIFY2(writer.write_bytes(deck, true, grid, init), writer.error().c_str());
}

// OPM's reader, apart from ours, finds the grid in the INIT header and the orientation.
void TestModelFiles::egrid_export_is_read_by_the_simulator_reader() {
    QProcess probe;
    // Tries the import alone first. A Python that does not start, takes over a minute or lacks the
    // module skips the test instead of failing it.
    probe.start("/usr/bin/python3", {"-c", "import opm.io.ecl"});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        QSKIP("python3-opm-common is not installed");
    model("g");
    QVERIFY2(fx::run("orvane on SGrid g export_egrid file \"" + path("G.EGRID") + "\""),
             fx::last_error().c_str());
    // The slice h[8:12] counts from 0 and so covers the items 9 to 12 of the header: the three
    // cell counts and the 206 active cells. A script that fails prints no result, and the
    // comparison below then fails.
    const QString script =
        "import sys\n"
        "from opm.io.ecl import EclFile\n"
        "h = EclFile(sys.argv[1] + '/G.INIT')['INTEHEAD']\n"
        "g = EclFile(sys.argv[1] + '/G.EGRID')\n"
        "print(len(h), list(h[8:12]), list(g['GDORIENT']), len(g['ACTNUM']))\n";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, dir_.path()});
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(QString(python.readAllStandardOutput()).trimmed(),
             QString("411 [10, 8, 3, 206] ['INC', 'INC', 'INC', 'DOWN', 'RIGHT'] 240"));
}

void TestModelFiles::egrid_export_reads_back_data() {
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("init");  // where the INIT arrays are read from
    QTest::newRow("double, INIT beside") << " precision double"
                                         << "";
    QTest::newRow("default precision") << ""
                                       << "";
    // The %1 is replaced with the test directory when the row runs. This INIT file does not have
    // the name of the grid file, so the import has to be given its path.
    QTest::newRow("single, INIT named") << " precision single init \"%1/props.INIT\""
                                        << "props.INIT";
    QTest::newRow("chosen keywords") << " keywords PORO=PORO+PERMX=PERMY+SATNUM=FIPNUM"
                                     << "";
}

void TestModelFiles::egrid_export_reads_back() {
    QFETCH(QString, options);
    QFETCH(QString, init);
    SGrid* g = model("g");
    g->find_property("PORO")->values()[3] = 0.1f;  // a value single precision rounds
    const std::string opts = QString(options).replace("%1", dir_.path()).toStdString();
    QVERIFY2(fx::run("orvane on SGrid g export_egrid file \"" + path("OUT.EGRID") + "\"" + opts),
             fx::last_error().c_str());
    std::string import = "orvane import_egrid name back file \"" + path("OUT.EGRID") + "\"";
    if (!init.isEmpty()) import += " init \"" + path(init.toUtf8().constData()) + "\"";
    QVERIFY2(fx::run(import), fx::last_error().c_str());
    const SGrid* back = DarezerLib::instance()->find_sgrid("back");
    QCOMPARE(back->geometry().coord(), g->geometry().coord());
    QCOMPARE(back->geometry().zcorn(), g->geometry().zcorn());
    QCOMPARE(back->actnum(), g->actnum());
    QCOMPARE(back->map_info(), g->map_info());
    const bool chosen = options.contains("keywords");
    const std::vector<std::pair<std::string, std::string>> pairs =
        chosen ? std::vector<std::pair<std::string, std::string>>{{"PORO", "PORO"},
                                                                  {"PERMX", "PERMY"},
                                                                  {"SATNUM", "FIPNUM"}}
               : std::vector<std::pair<std::string, std::string>>{
                     {"PORO", "PORO"}, {"PERMX", "PERMX"}, {"SATNUM", "SATNUM"}};
    QCOMPARE(back->property_count(), 3);
    // Compares each source property with the one read back under its chosen keyword, so PERMX may
    // return as PERMY. Inactive cells are left out of the comparison.
    for (const auto& [from, to] : pairs) {
        const GridProperty* a = g->find_property(from);
        const GridProperty* b = back->find_property(to);
        QVERIFY2(b, to.c_str());
        for (size_t c = 0; c < g->cell_count(); ++c)
            if (g->is_active(c)) QCOMPARE(b->values()[c], a->values()[c]);
    }
}

void TestModelFiles::egrid_export_refusals_data() {
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("no value in an active cell") << ""
                                                << "PORO has no value in cell (2, 1, 1)";
    QTest::newRow("unknown precision") << " precision half"
                                       << "must be single or double";
    QTest::newRow("INIT over the grid file") << " init \"%1/OUT.EGRID\""
                                             << "would both be written";
    QTest::newRow("bad keywords") << " keywords PORO=WHAT"
                                  << "WHAT is not a cell keyword";
}

// An existing grid file with the text "kept" shows whether a refused export touched its target.
// Neither of the two files may be written, so the refusal has to come before the first write.
void TestModelFiles::egrid_export_refusals() {
    QFETCH(QString, options);
    QFETCH(QString, message);
    SGrid* g = model("g");
    GridProperty* poro = g->find_property("PORO");
    // Only the row without options gets the spoiled value. Cell 1 is active and is the (2, 1, 1)
    // of the message, which counts from 1. The other rows keep a full model, so their option alone
    // causes the refusal.
    if (options.isEmpty()) poro->values()[1] = poro->no_data_value();
    write(path("OUT.EGRID"), "kept");
    // Other tests write OUT.INIT into the same directory, and one left over would make the last
    // check fail.
    QFile::remove(dir_.filePath("OUT.INIT"));
    QVERIFY(!fx::run("orvane on SGrid g export_egrid file \"" + path("OUT.EGRID") + "\"" +
                     QString(options).replace("%1", dir_.path()).toStdString()));
    QVERIFY2(QString::fromStdString(fx::last_error()).contains(message), fx::last_error().c_str());
    QCOMPARE(contents(path("OUT.EGRID")), QByteArray("kept"));
    QVERIFY(!QFile::exists(dir_.filePath("OUT.INIT")));
}

void TestModelFiles::export_under_chosen_keywords_data() {
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<QStringList>("written");  // keywords in the file, after ACTNUM
    QTest::newRow("upscaled names")
        << "PermI=PERMX+PermJ=PERMY+porosity=PORO" << QStringList{"PERMX", "PERMY", "PORO"};
    QTest::newRow("lower-case keyword") << "porosity=poro" << QStringList{"PORO"};
    QTest::newRow("one region") << "upper=FIPNUM" << QStringList{"FIPNUM"};
    QTest::newRow("property and regions")
        << "facies=SATNUM+upper=EQLNUM+lower=EQLNUM" << QStringList{"SATNUM", "EQLNUM"};
}

void TestModelFiles::export_under_chosen_keywords() {
    QFETCH(QString, keywords);
    QFETCH(QStringList, written);
    SGrid* g = fx::sample("g");
    GridProperty* perm_i = g->add_property("PermI", "permeability");
    GridProperty* perm_j = g->add_property("PermJ", "permeability");
    GridProperty* porosity = g->add_property("porosity", "porosity");
    Region* lower = g->add_region("lower");
    for (size_t c = 0; c < g->cell_count(); ++c) {
        perm_i->values()[c] = 100.0f + float(c);
        perm_j->values()[c] = 50.0f + float(c);
        // One cell without a value, to see that the gap comes back as NaN and not as a number.
        porosity->values()[c] = c == 5 ? porosity->no_data_value() : 0.25f;
        // Takes only even cells outside "upper". The two regions are therefore disjoint, as they
        // must be to share one keyword; overlapping ones are refused, see
        // export_keyword_refusals_data.
        lower->set(c, !g->find_region("upper")->contains(c) && c % 2 == 0);
    }
    QVERIFY2(fx::run("orvane on SGrid g export_grdecl file \"" + path("g.grdecl") + "\" keywords " +
                     keywords.toStdString()),
             fx::last_error().c_str());
    GrdeclReader reader;
    GrdeclDeck deck;
    QVERIFY2(reader.read_file(path("g.grdecl"), deck), reader.error().text().c_str());
    QCOMPARE(deck.actnum, std::vector<int>(g->cell_count(), 1));  // written though all active
    QStringList names;
    // Real keywords are listed before integer ones, so the expected lists of the rows have to keep
    // that order too.
    for (const auto& [name, values] : deck.real_keywords) names << QString::fromStdString(name);
    for (const auto& [name, values] : deck.int_keywords) names << QString::fromStdString(name);
    QCOMPARE(names, written);
    std::vector<GrdeclExportKeywords::Choice> choices;
    std::string problem;
    QVERIFY(GrdeclExportKeywords::parse(keywords.toStdString(), choices, problem));
    // Parses the option again to know which object went to which keyword. Regions are not found as
    // properties and are skipped here; their numbers are checked further down.
    for (const auto& [object, keyword] : choices) {
        if (const GridProperty* p = g->find_property(object)) {
            const std::vector<double>* real = deck.real_keyword(keyword);
            const std::vector<int>* ints = deck.int_keyword(keyword);
            for (size_t c = 0; c < g->cell_count(); ++c) {
                // The keyword is held either as reals or as integers, and the null pointer of the
                // other kind picks the branch.
                const double v = real ? (*real)[c] : double((*ints)[c]);
                if (p->has_value(c))
                    QCOMPARE(float(v), p->values()[c]);
                else
                    QVERIFY(std::isnan(v));
            }
        }
    }
    // Regions of one keyword are numbered in the order given, 0 outside them all.
    if (const std::vector<int>* eql = deck.int_keyword("EQLNUM"))
        for (size_t c = 0; c < g->cell_count(); ++c)
            QCOMPARE((*eql)[c], g->find_region("upper")->contains(c) ? 1
                                : lower->contains(c)                 ? 2
                                                                     : 0);
    if (const std::vector<int>* fip = deck.int_keyword("FIPNUM"))
        for (size_t c = 0; c < g->cell_count(); ++c)
            QCOMPARE((*fip)[c], g->find_region("upper")->contains(c) ? 1 : 0);
}

// The rows cover the form of the option, then the names in it, then whether the data suits the
// keyword. Only regions may share a keyword, and only if no cell lies in two of them.
void TestModelFiles::export_keyword_refusals_data() {
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<QString>("message");
    QTest::newRow("no equals") << "poro"
                               << "\"poro\" is not NAME=KEYWORD";
    QTest::newRow("empty keyword") << "poro=+facies=SATNUM"
                                   << "\"poro=\" is not NAME=KEYWORD";
    QTest::newRow("unknown keyword") << "poro=POROSITY"
                                     << "POROSITY is not a cell keyword";
    QTest::newRow("activity") << "facies=ACTNUM"
                              << "ACTNUM is not a cell keyword";
    QTest::newRow("unknown object") << "perm=PERMX"
                                    << "g has no property or region named perm";
    QTest::newRow("keyword twice") << "poro=PORO+facies=PORO"
                                   << "PORO is given to more than one";
    QTest::newRow("region as real") << "upper=PORO"
                                    << "upper needs an integer keyword";
    QTest::newRow("fractions as integers") << "poro=SATNUM"
                                           << "cannot carry";
    QTest::newRow("overlapping regions") << "upper=FIPNUM+west=FIPNUM"
                                         << "overlap";
}

void TestModelFiles::export_keyword_refusals() {
    QFETCH(QString, keywords);
    QFETCH(QString, message);
    SGrid* g = fx::sample("g");
    // The value 0.5 is no integer, so the row that sends poro to SATNUM has something that the
    // keyword cannot hold.
    g->find_property("poro")->values()[3] = 0.5f;
    write(path("old.grdecl"), "kept");
    QVERIFY(!fx::run("orvane on SGrid g export_grdecl file \"" + path("old.grdecl") +
                     "\" keywords " + keywords.toStdString()));
    QVERIFY2(QString::fromStdString(fx::last_error()).contains(message), fx::last_error().c_str());
    QCOMPARE(contents(path("old.grdecl")), QByteArray("kept"));
}

void TestModelFiles::proposed_keywords_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("keyword");
    QTest::newRow("keyword name") << "ntg"
                                  << "continuous"
                                  << "NTG";
    QTest::newRow("porosity class") << "phi_coarse"
                                    << "porosity"
                                    << "PORO";
    QTest::newRow("PermI") << "PermI"
                           << "permeability"
                           << "PERMX";
    QTest::newRow("Perm_J") << "Perm_J"
                            << "permeability"
                            << "PERMY";
    QTest::newRow("kz") << "kz"
                        << "permeability"
                        << "PERMZ";
    QTest::newRow("perm without axis") << "perm"
                                       << "permeability"
                                       << "";
    QTest::newRow("net to gross") << "net_gross"
                                  << "continuous"
                                  << "NTG";
    QTest::newRow("saturation regions") << "sat_regions"
                                        << "indicator"
                                        << "SATNUM";
    QTest::newRow("facies") << "Facies_up"
                            << "indicator"
                            << "FACIES";
    QTest::newRow("nothing fits") << "depth_trend"
                                  << "continuous"
                                  << "";
}

void TestModelFiles::proposed_keywords() {
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QFETCH(QString, keyword);
    GridProperty p(name.toStdString(), cls.toStdString(), 1);
    QCOMPARE(QString::fromStdString(GrdeclExportKeywords::propose(p)), keyword);
}

// Follows unit names and colours from a zonation file through import, a vertical merge and export.
void TestModelFiles::unit_colours_follow_the_grid() {
    fx::sample("g");
    QVERIFY(fx::run("orvane on SGrid g export_grdecl file \"" + path("g.grdecl") + "\""));
    // A doubled quote stands for one quote within a name, so the first unit is Top 'A'. Its layers
    // are given as a range, those of Base as a count of 3, and the colours once as upper-case hex
    // and once by name. Both colours are expected back as lower-case hex.
    write(path("g.zones"), "# units\n'Top ''A''' 1-3 #FF0000\n'Base' 3 gold\n");
    QVERIFY2(fx::run("orvane import_grdecl name c file \"" + path("g.grdecl") + "\" zonation \"" +
                     path("g.zones") + "\""),
             fx::last_error().c_str());
    // Joins the layers 0 and 1, which both belong to the upper unit. Its three layers become two,
    // so the exported zonation has 1 - 2 for it and 3 - 5 for the three layers of Base.
    QVERIFY(
        fx::run("orvane sgrid_merge_multiple_sections name m sgrid c direction \"vertical\" "
                "sections 0+1"));
    const SGridActivityModel* units =
        DarezerLib::instance()->find_sgrid("m")->sgrid_activity_model();
    QCOMPARE(units->layers()[0].rock_feature_name(), std::string("Top 'A'"));
    QCOMPARE(units->layers()[0].colour(), std::string("#ff0000"));
    QCOMPARE(units->layers()[1].colour(), std::string("#ffd700"));
    QVERIFY(fx::run("orvane on SGrid m export_grdecl file \"" + path("m.grdecl") +
                    "\" zonation \"" + path("m.zones") + "\""));
    QCOMPARE(contents(path("m.zones")),
             QByteArray("'Top ''A''' 1 - 2 #ff0000\n'Base' 3 - 5 #ffd700\n"));
    // Units made later from the zonation keep the colours too.
    QVERIFY(fx::run("orvane import_grdecl name z file \"" + path("g.grdecl") + "\" zonation \"" +
                    path("g.zones") + "\" units 0"));
    QVERIFY(fx::run("orvane on SGrid z sgrid_fill_layering_info"));
    QCOMPARE(DarezerLib::instance()->find_sgrid("z")->sgrid_activity_model()->layers()[1].colour(),
             std::string("#ffd700"));
}
