/*
 * Tests export_deck, which rewrites a simulation deck for a merged grid. make_coarse writes a
 * small fine deck, imports it as "fine" and merges pairs of columns and layers into "coarse"; the
 * tests then export that grid and read the new deck as text. They cover wells and summary vectors
 * moved to merged cells, keywords and grids that must be refused, and values converted to the
 * deck's units. One test uses export_grdecl alone, to fix the exact form of a small file.
 */
#include "TestDeckExport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cmath>

#include "DarezerLib.h"
#include "GridOpsFixture.h"
#include "Logger.h"
#include "SGrid.h"
#include "SGridBuilder.h"

using namespace Orvane;
namespace fx = GridOpsFixture;

namespace {

// Layers of 10 ft; PERMX = PERMY = 100, 200, 300, 400 by layer; SATNUM chosen so that the first
// coarse cell has a clear majority (3) and the second a tie (1 and 2: the smaller wins).
const char* fixture_deck = R"(RUNSPEC
TITLE
 DECK
DIMENS
 4 2 4 /
OIL
WATER
FIELD
GRID
INIT
INCLUDE
 'g.GRDECL' /
PORO
 32*0.2 /
PERMX
 8*100 8*200 8*300 8*400 /
COPY
 PERMX PERMY /
/
PERMZ
 32*10 /
PROPS
-- tables pass through
DENSITY
 45 63 0.07 /
REGIONS
SATNUM
 1 3 2 2 1 1 1 1
 3 3 1 1 1 1 1 1
 16*1 /
SOLUTION
EQUIL
 1000 3000 1100 /
SUMMARY
FOPR
BPR
 1 1 1 /
 2 1 1 /
 4 2 4 /
/
WBHP
/
SCHEDULE
WELSPECS
 'P1' 'G' 1 1 1000 'OIL' /
 'P2' 'G' 2 1 1000 'OIL' /
 'I1' 'G' 4 2 1000 'WATER' /
/
COMPDAT
 'P1' 1 1 1 4 'OPEN' /
 'P2' 0 0 2 2 'OPEN' 1* 5.5 /
 'I1' 4 2 3 3 'OPEN' 1* 1* 0.5 800 /
 'I1' 4 2 4 4 'OPEN' 1* 1* 0.5 400 /
/
TSTEP
 1 /
END
)";

// A missing file gives empty bytes, so the text checks that follow fail instead of the read.
QByteArray contents(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The records of `keyword` in a deck's text, each with its blanks made single, up to the lone
// "/" that ends them.
QStringList records(const QByteArray& deck, const QString& keyword) {
    // The keyword must be a whole line by itself, and the first such line is taken. If there is
    // none the list is empty, which a comparison with expected records shows as a difference.
    const QStringList lines = QString::fromUtf8(deck).split('\n');
    const qsizetype at = lines.indexOf(keyword);
    if (at < 0) return {};
    QStringList out;
    for (qsizetype l = at + 1; l < lines.size() && lines[l].trimmed() != "/"; ++l)
        out << lines[l].simplified();
    return out;
}

}  // namespace

// The folder outlives a single test, so files of the test or row before are removed. Otherwise the
// checks that a refused export wrote nothing could find an old file.
void TestDeckExport::init() {
    fx::reset();
    QDir dir(dir_.path());
    for (const QString& name : dir.entryList(QDir::Files)) dir.remove(name);
}

// Leaves "g", "fine" and "coarse" in the registry, and g.GRDECL and FINE.DATA in the folder. A
// non-empty `before` names a line of the fixture deck, and `extra` is put in just above it, which
// decides the section it belongs to. On failure the command's error is there for the caller to
// show.
bool TestDeckExport::make_coarse(const std::string& before, const std::string& extra) {
    SGridBuilder(4, 2, 4).cell_size(100, 50, 10).fault(0, 2, 3.25).add("g");
    // The deck includes this file for its geometry, so it must exist before the deck is imported.
    if (!fx::run("orvane on SGrid g export_grdecl file \"" + path("g.GRDECL") + "\"")) return false;
    std::string text = fixture_deck;
    // The newlines on both sides make the match a whole line, and + 1 steps past the first of
    // them. The name has to occur in the deck: a failed search gives npos, and npos + 1 is 0, the
    // start of the text.
    if (!before.empty()) text.insert(text.find("\n" + before + "\n") + 1, extra);
    QFile f(dir_.filePath("FINE.DATA"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text.c_str());
    // Closing writes out what is still buffered, as the import opens the file by its path.
    f.close();
    // Each step needs the grid of the one before, and && stops at the first failure. Merging
    // columns 0-1 and 2-3, then layers 0-1 and 2-3, turns 4 x 2 x 4 cells into 2 x 2 x 2; J is not
    // merged.
    return fx::run("orvane import_grdecl name fine file \"" + path("FINE.DATA") + "\"") &&
           fx::run(
               "orvane sgrid_merge_multiple_sections name merged_i sgrid fine direction "
               "\"first axis\" sections 0+1+2+3") &&
           fx::run(
               "orvane sgrid_merge_multiple_sections name coarse sgrid merged_i direction "
               "\"vertical\" sections 0+1+2+3") &&
           fx::run("orvane destroy objects merged_i");
}

void TestDeckExport::wells_and_vectors_move_to_the_merged_cells() {
    QVERIFY2(make_coarse(), fx::last_error().c_str());
    QVERIFY2(fx::run("orvane on SGrid coarse export_deck file \"" + path("COARSE.DATA") + "\""),
             fx::last_error().c_str());
    const QByteArray deck = contents(path("COARSE.DATA"));
    QVERIFY(deck.contains("\nDIMENS\n 2 2 2 /\n"));
    // The grid file takes its name from the deck, COARSE.DATA giving COARSE_GRID.GRDECL, and is
    // included first thing in GRID.
    QVERIFY(deck.contains("GRID\nINCLUDE\n 'COARSE_GRID.GRDECL' /\nINIT\n"));
    QVERIFY(deck.contains("DENSITY\n 45 63 0.07 /\n") && deck.contains("EQUIL\n 1000 3000 1100 /"));
    // The cell arrays of GRID, the COPY that used them and the old include must all be gone, since
    // their values are for the 32 fine cells. Tables such as DENSITY and EQUIL do not depend on
    // cells and stay as they were.
    QVERIFY(!deck.contains("PERMX") && !deck.contains("COPY") && !deck.contains("g.GRDECL"));
    QVERIFY(contents(path("COARSE_GRID.GRDECL")).startsWith("SPECGRID\n2 2 2 1 F /"));
    // The first coarse cell holds 1 3 3 3: 3; the second 2 2 1 1: the smaller of a tie.
    QVERIFY2(deck.contains("\nREGIONS\nSATNUM\n3 7*1 /\n"), deck.constData());
    // A cell reported twice after the merge is reported once.
    QCOMPARE(records(deck, "BPR"), (QStringList{"1 1 1 /", "2 2 2 /"}));
    QCOMPARE(records(deck, "WELSPECS"),
             (QStringList{"'P1' 'G' 1 1 1000 'OIL' /", "'P2' 'G' 1 1 1000 'OIL' /",
                          "'I1' 'G' 2 2 1000 'WATER' /"}));
    // P1's four layers split over both flow units: kh 100*10 + 200*10 and 300*10 + 400*10.
    // P2 gives its factor, which stays; I1's given kh add up in the merged cell.
    QCOMPARE(records(deck, "COMPDAT"),
             (QStringList{"'P1' 1 1 1 1 'OPEN' 1* 1* 1* 3000 1* 1* 1* 1* /",
                          "'P1' 1 1 2 2 'OPEN' 1* 1* 1* 7000 1* 1* 1* 1* /",
                          "'P2' 1 1 1 1 'OPEN' 1* 5.5 1* 1* 1* 1* 1* 1* /",
                          "'I1' 2 2 2 2 'OPEN' 1* 1* 0.5 1200 1* 1* 1* 1* /"}));
    // Two wells in one coarse cell stay two wells, and the command says so.
    QVERIFY2(fx::last_error().empty(), fx::last_error().c_str());
    // The note is not an error, so last_error would not find it and all messages since the reset
    // are searched. P1 and P2 were in columns 1 and 2 of the same row, which are now one cell; I1
    // is alone in its own.
    bool said = false;
    for (const auto& m : Logger::instance()->messages())
        said = said ||
               m.text.find("2 wells share 1 coarse cells (P1+P2 at 1 1 1)") != std::string::npos;
    QVERIFY(said);
}

// `before` chooses the section: text above PROPS ends GRID, above SUMMARY it ends SOLUTION, above
// WBHP it is inside the summary list and above TSTEP in SCHEDULE. All of these keywords refer to
// fine cells in a way the export does not carry over.
void TestDeckExport::unmappable_keywords_are_refused_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("keyword");
    QTest::newRow("a fault in GRID") << "PROPS"
                                     << "FAULTS\n 'F' 2 2 1 2 1 4 'X' /\n/\n"
                                     << "FAULTS";
    // The extra text opens an EDIT section of its own; the error must name the array in it, not
    // the section.
    QTest::newRow("an EDIT array") << "PROPS"
                                   << "EDIT\nMULTX\n 32*1 /\n"
                                   << "MULTX";
    QTest::newRow("initial pressure by cell") << "SUMMARY"
                                              << "PRESSURE\n 32*3000 /\n"
                                              << "PRESSURE";
    QTest::newRow("a local grid vector") << "WBHP"
                                         << "LBPR\n 'L' 1 1 1 /\n/\n"
                                         << "LBPR";
    // This record closes one connection, cell 1 1 2, and not the whole well, so it depends on the
    // fine layers.
    QTest::newRow("a well shut by cell") << "TSTEP"
                                         << "WELOPEN\n 'P1' 'SHUT' 1 1 2 /\n/\n"
                                         << "WELOPEN";
    QTest::newRow("segments") << "TSTEP"
                              << "COMPSEGS\n 'P1' /\n 1 1 1 1 0 10 /\n/\n"
                              << "COMPSEGS";
}

void TestDeckExport::unmappable_keywords_are_refused() {
    QFETCH(QString, before);
    QFETCH(QString, extra);
    QFETCH(QString, keyword);
    // The import and both merges must accept the keyword; only the export refuses it.
    QVERIFY2(make_coarse(before.toStdString(), extra.toStdString()), fx::last_error().c_str());
    QVERIFY(!fx::run("orvane on SGrid coarse export_deck file \"" + path("COARSE.DATA") + "\""));
    // The message names the keyword and its line in the fine deck; nothing is written.
    const QStringList lines = QString::fromUtf8(contents(path("FINE.DATA"))).split('\n');
    // indexOf counts from 0 and the message from 1.
    qsizetype line = lines.indexOf(keyword) + 1;
    if (keyword == "WELOPEN") ++line;  // the record that names the cell
    const QString error = QString::fromStdString(fx::last_error());
    QVERIFY2(error.contains("FINE.DATA:" + QString::number(line) + ": " + keyword),
             qPrintable(error));
    // Neither the deck nor its grid file may exist, so the refusal has to come before either of
    // them is written.
    QVERIFY(!QFile::exists(dir_.filePath("COARSE.DATA")));
    QVERIFY(!QFile::exists(dir_.filePath("COARSE_GRID.GRDECL")));
}

void TestDeckExport::grids_without_the_deck_are_refused() {
    QVERIFY2(make_coarse(), fx::last_error().c_str());
    // A grid unrelated to the deck, and one that splits the deck's cells.
    SGridBuilder(2, 2, 2).add("other");
    // "other" has the same 2 x 2 x 2 cells as "coarse", so its size cannot be the reason: what
    // counts is whether the grid was made from the deck's grid.
    QVERIFY(!fx::run("orvane on SGrid other export_deck file \"" + path("X.DATA") + "\""));
    QVERIFY2(fx::last_error().find("other was not made from a grid read from a simulation deck") !=
                 std::string::npos,
             fx::last_error().c_str());
    // "finer" does come from the deck, by way of "coarse", but it cuts layers that were merged. It
    // therefore passes the test of origin and must fail with a different message.
    QVERIFY2(fx::run("orvane sgrid_subdivide_multiple_sections name finer sgrid coarse direction "
                     "\"vertical\" sections 1+1+proportional+1"),
             fx::last_error().c_str());
    QVERIFY(!fx::run("orvane on SGrid finer export_deck file \"" + path("X.DATA") + "\""));
    QVERIFY2(fx::last_error().find("finer cannot hold the cells of") != std::string::npos,
             fx::last_error().c_str());
    QVERIFY(!QFile::exists(dir_.filePath("X.DATA")));
}

// The whole file is compared, so spacing, the closing slash and the blank line at the end are all
// part of what is fixed here.
void TestDeckExport::cell_keywords_alone_in_shortest_form() {
    SGrid* g = SGridBuilder(2, 1, 1).add("g");
    GridProperty* poro = g->add_property("porosity", "porosity");
    // 0.01f is not exactly 0.01; as a double it would print as 0.00999999977... The writer must
    // give the shortest decimal that reads back as the same float.
    poro->values()[0] = 0.01f;
    poro->values()[1] = 0.3f;
    // "porosity=PORO" writes the property under another keyword, and "geometry 0" leaves out the
    // grid's shape, so PORO is the only keyword in the file.
    QVERIFY2(fx::run("orvane on SGrid g export_grdecl file \"" + path("p.GRDECL") +
                     "\" keywords porosity=PORO geometry 0"),
             fx::last_error().c_str());
    QCOMPARE(contents(path("p.GRDECL")), QByteArray("PORO\n0.01 0.3 /\n\n"));
}

// The coarse grid holds pore volumes in cubic feet and transmissibilities as k A / L in mD.ft;
// the deck reads them in its own units: reservoir barrels, and cP.rb/day/psi (the Darcy constant
// of field units, 0.001127) or cP.m3/day/bar (0.008527) for a metric deck.
void TestDeckExport::edit_keywords_in_the_decks_units_data() {
    // Both numbers are factors from the stored value to the one in the deck. In the field row a
    // stored 3 becomes a PORV of 3 / 5.614583 = 0.534323 and a TRANX of 3 * 0.00112712 =
    // 0.00338136.
    QTest::addColumn<QString>("units");
    QTest::addColumn<double>("pore_volume");
    QTest::addColumn<double>("transmissibility");
    QTest::newRow("field") << "FIELD" << 1 / 5.614583 << 0.00112712;
    // A factor of 1 means that the pore volume is written as it is stored.
    QTest::newRow("metric") << "METRIC" << 1.0 << 0.00852702;
}
void TestDeckExport::edit_keywords_in_the_decks_units() {
    QFETCH(QString, units);
    QFETCH(double, pore_volume);
    QFETCH(double, transmissibility);
    QVERIFY(make_coarse());
    // The deck is changed after "fine" was imported from it, so the metric row passes only if the
    // export takes the units from the file as it is now.
    if (units != "FIELD") {  // the fixture deck is in field units
        QFile f(dir_.filePath("FINE.DATA"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll().replace("FIELD\n", (units + "\n").toUtf8());
        f.close();
        // The file is opened again and emptied, and f goes out of scope at the end of this block,
        // which closes it before the export reads the deck.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    SGrid* coarse = DarezerLib::instance()->find_sgrid("coarse");
    QVERIFY(coarse);
    GridProperty* pv = coarse->add_property("pv", "pore_volume");
    GridProperty* t = coarse->add_property("t", "transmissibility");
    // The values 1 to 8 are all different, so a wrong cell order shows and no run can be written
    // as a repeat count. None is 0, so the ratio below always has a divisor.
    for (size_t c = 0; c < coarse->cell_count(); ++c) {
        pv->values()[c] = float(c + 1);
        t->values()[c] = float(c + 1);
    }
    QVERIFY2(fx::run("orvane on SGrid coarse export_deck file \"" + path("C.DATA") +
                     "\" keywords pv=PORV+t=TRANX"),
             fx::last_error().c_str());
    const QString deck = QString::fromUtf8(contents(path("C.DATA")));
    for (const auto& [keyword, factor] :
         {std::pair{QString("PORV"), pore_volume}, std::pair{QString("TRANX"), transmissibility}}) {
        const qsizetype at = deck.indexOf("\n" + keyword + "\n");
        QVERIFY2(at >= 0, qPrintable(keyword));
        // Skips the keyword and the newlines around it, then keeps the text up to the first slash,
        // which ends the array.
        const QString body = deck.mid(at + keyword.size() + 2).section('/', 0, 0);
        const QStringList values = body.simplified().split(' ');
        // A value list of the wrong length would make the loop below compare too few cells or run
        // past the expected ones.
        QCOMPARE(values.size(), qsizetype(coarse->cell_count()));
        // The error is relative, as the PORV and TRANX values differ by a factor of more than a
        // hundred; 1e-5 leaves room for single-precision rounding.
        for (qsizetype c = 0; c < values.size(); ++c)
            QVERIFY2(std::fabs(values[c].toDouble() / (double(c + 1) * factor) - 1) < 1e-5,
                     qPrintable(keyword + " " + values[c]));
    }
}
