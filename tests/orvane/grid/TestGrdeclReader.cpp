#include "TestGrdeclReader.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <fstream>
#include <limits>

#include "GrdeclReader.h"
#include "GrdeclWriter.h"

using Orvane::GrdeclDeck;
using Orvane::GrdeclReader;

namespace {

// A deck header with dimensions and flat geometry; the reader does not judge geometry.
std::string geometry(int ni, int nj, int nk) {
    // The counts follow from the dimensions: six numbers for each of (ni + 1) * (nj + 1) pillars
    // and eight corner depths per cell. For 2 x 2 x 1 that gives 54*0 and 32*0. Adding or removing
    // a line here shifts the line numbers expected in the error tests.
    return "SPECGRID\n " + std::to_string(ni) + " " + std::to_string(nj) + " " +
           std::to_string(nk) + " 1 F /\nCOORD\n " + std::to_string((ni + 1) * (nj + 1) * 6) +
           "*0 /\nZCORN\n " + std::to_string(8 * ni * nj * nk) + "*0 /\n";
}

// Gives a null string when the variable is unset or empty. QFile::exists() is false for that, so
// the tests that ask for a deck skip rather than fail.
QString shared_data(const char* relative) {
    const QByteArray root = qgetenv("DURVEX_SHARED_DATA");
    return root.isEmpty() ? QString() : QDir(QString::fromLocal8Bit(root)).filePath(relative);
}

void write(const QString& path, const std::string& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qint64(text.size()));
}

// NaN is unequal to itself, so comparing the vectors with == would fail for a deck with unset
// cells. Two NaNs at the same index count as equal here.
bool same_values(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

// What a cell holds when the deck names its keyword but gives the cell no value.
const double unset = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// Qt Test stores table columns as metatypes, so the vector has to be declared as one before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(std::vector<double>)

void TestGrdeclReader::reads_values_data() {
    QTest::addColumn<QString>("data");  // after a 2 x 2 x 1 grid
    QTest::addColumn<std::vector<double>>("poro");

    // The grid has four cells with i running fastest, and the vector of each row lists them in
    // that order.
    QTest::newRow("plain") << "PORO\n0.1 0.2 0.3 0.4 /\n"
                           << std::vector<double>{0.1, 0.2, 0.3, 0.4};
    QTest::newRow("repeat counts")
        << "PORO\n 3*0.25 1 /" << std::vector<double>{0.25, 0.25, 0.25, 1};
    QTest::newRow("slash against a value") << "PORO\n4*0.5/" << std::vector<double>(4, 0.5);
    QTest::newRow("comments")
        << "-- porosity\nPORO -- per cell\n 0.1 0.2 -- 9 9 9\n 0.3 0.4 / 7 7 ignored after slash\n"
        << std::vector<double>{0.1, 0.2, 0.3, 0.4};
    QTest::newRow("number forms") << "PORO\n +1 2e-1 .5 -3.25E+1 /"
                                  << std::vector<double>{1, 0.2, 0.5, -32.5};
    // A count with nothing after the star stands for that many defaults: 2* passes over cells 0
    // and 1, so 0.3 goes to cell 2.
    QTest::newRow("defaults are unset")
        << "PORO\n 2* 0.3 0.4 /" << std::vector<double>{unset, unset, 0.3, 0.4};
    // The second PORO sets cell 0 to 0.2 and cell 3 to 0.4. Its 2* leaves cells 1 and 2 at the 0.1
    // of the first PORO instead of unsetting them.
    QTest::newRow("defaults keep an earlier value")
        << "PORO\n 4*0.1 /\nPORO\n 0.2 2* 0.4 /" << std::vector<double>{0.2, 0.1, 0.1, 0.4};
    QTest::newRow("lower case keyword, CRLF") << "poro\r\n 4*0.3\r\n/\r\n"
                                              << std::vector<double>(4, 0.3);
    // The box is i = 2, j = 1 to 2, k = 1, so PORO takes two values there instead of four, and
    // they land in cells 1 and 3. Cells 0 and 2 keep the 0 that EQUALS gave them.
    QTest::newRow("BOX") << "EQUALS\nPORO 0 /\n/\nBOX\n 2 2 1 2 1 1 /\nPORO\n 0.7 0.8 /\nENDBOX\n"
                         << std::vector<double>{0, 0.7, 0, 0.8};
}

void TestGrdeclReader::reads_values() {
    QFETCH(QString, data);
    QFETCH(std::vector<double>, poro);
    GrdeclReader reader;
    GrdeclDeck deck;
    QVERIFY2(reader.read_buffer(geometry(2, 2, 1) + data.toStdString(), deck),
             reader.error().text().c_str());
    QCOMPARE(deck.ni, 2);
    QCOMPARE(deck.coord.size(), size_t(54));
    QCOMPARE(deck.zcorn.size(), size_t(32));
    // Without ACTNUM in the deck the array stays empty; it is not filled with ones.
    QVERIFY(deck.actnum.empty());
    QVERIFY(deck.warnings.empty());
    // One entry even for the rows that give PORO twice or set it by EQUALS first: later values go
    // into the entry that exists. The name is in upper case for the row that writes poro, too.
    QCOMPARE(deck.real_keywords.size(), size_t(1));
    QCOMPARE(deck.real_keywords[0].first, std::string("PORO"));
    QVERIFY(same_values(deck.real_keywords[0].second, poro));
}

void TestGrdeclReader::errors_name_file_and_line_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    const QString g = QString::fromStdString(geometry(2, 2, 1));  // lines 1-6
    QTest::newRow("malformed number")
        << g + "PORO\n0.1 0.2\n0.3x 0.4 /" << 9 << "malformed number '0.3x'";
    QTest::newRow("malformed integer")
        << g + "SATNUM\n1 2 3.5 4 /" << 8 << "malformed integer '3.5'";
    QTest::newRow("too few values")
        << g + "PORO\n0.1 0.2 0.3 /" << 7 << "PORO has 3 values, 4 expected";
    // The fourth value still fits. 0.5 is the fifth, so the error is at its line, 9, and not at
    // the keyword as for too few values.
    QTest::newRow("too many values")
        << g + "PORO\n0.1 0.2 0.3\n0.4 0.5 /" << 9 << "PORO has more than 4 values";
    QTest::newRow("repeat too long") << g + "PORO\n5*0.1 /" << 8 << "more than 4 values";
    QTest::newRow("zero repeat") << g + "PORO\n0*0.1 4*0.1 /" << 8 << "malformed number '0*0.1'";
    QTest::newRow("wrong COORD count")
        << "SPECGRID\n2 2 1 /\nCOORD\n53*0 /" << 3 << "COORD has 53 values, 54 expected";
    QTest::newRow("no dimensions") << "PORO\n 4*0.1 /" << 1 << "before SPECGRID or DIMENS";
    QTest::newRow("unterminated at end") << g + "\nPORO\n 4*0.1\n"
                                         << 8 << "PORO is not terminated by '/'";
    QTest::newRow("unterminated before a keyword")
        << g + "PORO\n 4*0.1\nPERMX\n 4*1 /" << 7 << "before 'PERMX' at line 9";
    QTest::newRow("dimensions disagree")
        << "DIMENS\n 2 2 1 /\nSPECGRID\n 2 3 1 1 F /" << 3 << "does not match";
    QTest::newRow("dimension not a number")
        << "SPECGRID\n 2 two 1 /" << 1 << "malformed integer 'two'";
    QTest::newRow("data outside a keyword")
        << g + "\n 0.1 0.2 /" << 8 << "unexpected '0.1' where a keyword is expected";
    QTest::newRow("unterminated quote") << g + "INCLUDE\n 'props.inc /\n"
                                        << 8 << "unterminated quoted string";
    QTest::newRow("no ZCORN") << "SPECGRID\n 1 1 1 /\nCOORD\n 24*0 /" << 0 << "no ZCORN";
    QTest::newRow("no dimensions at all") << "PORO -- nothing\n" << 1 << "before SPECGRID";
    // EQUALS can create a keyword, but MULTIPLY needs one that has values already.
    QTest::newRow("MULTIPLY undefined")
        << g + "MULTIPLY\n PERMZ 0.01 /\n/" << 8 << "PERMZ is not defined";
    QTest::newRow("box outside the grid")
        << g + "EQUALS\n PORO 0.2 1 3 1 1 1 1 /\n/" << 8 << "box limit 3 outside the grid";
    QTest::newRow("box in the wrong order")
        << g + "EQUALS\n PORO 0.2 2 1 1 1 1 1 /\n/" << 8 << "wrong order";
    QTest::newRow("integer keyword, real value")
        << g + "EQUALS\n SATNUM 1.5 /\n/" << 8 << "holds integers";
    QTest::newRow("COPY of mixed types")
        << g + "PORO\n4*0.1/\nCOPY\n PORO SATNUM /\n/" << 10 << "same type";
    // The slash after PERMX ends the record. The list of records needs one more slash by itself,
    // and when that is absent the line is that of COPY, 9.
    QTest::newRow("operation unterminated") << g + "PORO\n4*0.1/\nCOPY\n PORO PERMX /\n"
                                            << 9 << "COPY is not terminated";
    QTest::newRow("radial grid") << "SPECGRID\n 2 2 1 1 T /" << 1 << "radial";
    // 10^5 in each direction makes 10^15 cells, refused at the dimensions themselves.
    QTest::newRow("too many cells") << "SPECGRID\n 100000 100000 100000 /" << 1 << "more than the";
    QTest::newRow("minus infinity")
        << g + "PORO\n0.1 -inf 0.3 0.4 /" << 8 << "PORO: '-inf' is not a finite number";
    QTest::newRow("plus NaN") << g + "PORO\n0.1\n+nan 0.3 0.4 /" << 9 << "'+nan' is not a finite";
    QTest::newRow("repeated infinity") << g + "PERMX\n4*+inf /" << 8 << "'4*+inf' is not a finite";
    QTest::newRow("inf is what it is")
        << g + "PORO\n0.1 inf 0.3 0.4 /" << 8 << "'inf' is not a finite";
    QTest::newRow("NaN is what it is")
        << g + "PORO\n0.1 0.2\nNaN 0.4 /" << 9 << "'NaN' is not a finite";
    QTest::newRow("beyond doubles")
        << g + "PORO\n1e999 3*0.1 /" << 8 << "PORO: '1e999' is outside the range of numbers";
    // Unlike 1e999 above, 1e300 is a valid double, but it lies beyond the largest value a cell may
    // hold, about 3.4e38.
    QTest::newRow("beyond cell values") << g + "PORO\n0.1 1e300 0.3 0.4 /" << 8
                                        << "PORO: '1e300' is outside the range of cell values";
    QTest::newRow("infinite COORD") << "SPECGRID\n 1 1 1 /\nCOORD\n 23*0\n +inf /" << 5
                                    << "COORD: '+inf' is not a finite number";
    QTest::newRow("NaN in ZCORN") << "SPECGRID\n 1 1 1 /\nCOORD\n 24*0 /\nZCORN\n 7*0 -nan /" << 6
                                  << "ZCORN: '-nan' is not a finite number";
    QTest::newRow("ACTNUM 2") << g + "ACTNUM\n 1 2 1 1 /" << 8 << "ACTNUM: '2' is neither 0 nor 1";
    // The box holds one cell, so a single value completes ACTNUM there, and it has to be 0 or 1 as
    // it would for the whole grid.
    QTest::newRow("ACTNUM -1 in a box")
        << g + "ACTNUM\n 4*1 /\nBOX\n 1 1 1 1 1 1 /\nACTNUM\n -1 /" << 12 << "'-1' is neither";
    // The factor is accepted as a number; the check is on the product, 0.1 * 1e300 = 1e+299. The
    // message names the cell by i, j, k counted from 1.
    QTest::newRow("MULTIPLY beyond cell values")
        << g + "PORO\n4*0.1 /\nMULTIPLY\n PORO 1e300 /\n/" << 10
        << "MULTIPLY: PORO becomes 1e+299 in cell 1 1 1, which is outside the range of cell values";
    // The box is i = 1 to 2, j = 2, k = 1, so the first cell it covers is 1 2 1.
    QTest::newRow("EQUALS ACTNUM 3")
        << g + "EQUALS\n ACTNUM 3 1 2 2 2 1 1 /\n/" << 8
        << "EQUALS: ACTNUM becomes 3 in cell 1 2 1, which is neither 0 nor 1";
}

void TestGrdeclReader::errors_name_file_and_line() {
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    GrdeclReader reader;
    GrdeclDeck deck;
    deck.ni = 7;  // a failed read leaves the deck alone
    QVERIFY(!reader.read_buffer(text.toStdString(), deck, "deck.grdecl"));
    QCOMPARE(deck.ni, 7);
    QCOMPARE(reader.error().file, std::string("deck.grdecl"));
    QCOMPARE(reader.error().line, line);
    // The table holds just a part of each message, so this looks for it anywhere in the text.
    QVERIFY2(reader.error().message.find(message.toStdString()) != std::string::npos,
             reader.error().message.c_str());
    QVERIFY(reader.error().text().starts_with("deck.grdecl:"));
}

void TestGrdeclReader::unknown_keywords_are_warned_once() {
    // The skipped keywords differ in the shape of their data: TITLE has free text, OIL and WATER
    // have none, PVTO has several records and a closing slash. The reader has to find where each
    // one ends, or words of the data would turn up as further keywords.
    const std::string text =
        "RUNSPEC\nTITLE\n  A TEST DECK\nDIMENS\n 2 1 1 /\nOIL\nWATER\nGRID\n" + geometry(2, 1, 1) +
        "MAPAXES\n 0 1 0 0 1 0 /\nMINPV\n 0.5 /\nPVTW\n 3600 1.0 3e-6 0.96 0 /\n"
        "PVTO\n0 14.7 1 1.2 /\n0.1 400 1.01 1.17\n 800 1.0 1.1 /\n/\n"
        "PVTW\n 1 2 3 /\nPORO\n 0.1 0.2 /\nPROPS\nWELSPECS\n 'P1' 'G' 1 1 9110 'OIL' /\n/\nEND\n"
        "PORO\n 0.9 0.9 /\n";
    GrdeclReader reader;
    GrdeclDeck deck;
    QVERIFY2(reader.read_buffer(text, deck, "full.data"), reader.error().text().c_str());
    QCOMPARE(deck.real_keyword("PORO")->at(1), 0.2);  // and nothing after END is read
    // MAPAXES is kept with the deck, not skipped.
    QCOMPARE(deck.map.map_axes, (std::vector<double>{0, 1, 0, 0, 1, 0}));
    // In the order of first appearance. PVTW is in the text twice but in this list once, and
    // RUNSPEC, GRID and PROPS draw no warning.
    std::vector<std::string> expected = {"TITLE", "OIL",  "WATER",   "MINPV",
                                         "PVTW",  "PVTO", "WELSPECS"};
    QCOMPARE(deck.warnings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(deck.warnings[i].find("unknown keyword " + expected[i]) != std::string::npos,
                 deck.warnings[i].c_str());
    QVERIFY(deck.warnings[0].starts_with("full.data:2:"));
}

void TestGrdeclReader::includes_resolve_relative_to_the_including_file() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A file name may be quoted or bare, and its slash may follow on a later line. The nested
    // include shows which folder counts: '../ntg.inc' stands in model/props/poro.inc and so means
    // model/ntg.inc, while from the folder of main.grdecl it would lead out of model.
    write(dir.filePath("model/main.grdecl"),
          geometry(2, 1, 1) + "INCLUDE\n 'props/poro.inc' /\nINCLUDE\n  perm.inc\n/\n");
    write(dir.filePath("model/props/poro.inc"), "PORO\n 0.1 0.2 /\nINCLUDE\n '../ntg.inc' /\n");
    write(dir.filePath("model/ntg.inc"), "NTG\n 2*0.9 /\n");
    write(dir.filePath("model/perm.inc"), "PERMX\n 10 20 /\n");
    GrdeclReader reader;
    GrdeclDeck deck;
    QVERIFY2(reader.read_file(dir.filePath("model/main.grdecl").toStdString(), deck),
             reader.error().text().c_str());
    QCOMPARE(*deck.real_keyword("PORO"), (std::vector<double>{0.1, 0.2}));
    QCOMPARE(*deck.real_keyword("NTG"), (std::vector<double>{0.9, 0.9}));
    QCOMPARE(*deck.real_keyword("PERMX"), (std::vector<double>{10, 20}));

    // A buffer includes relative to the folder it is given.
    QVERIFY(reader.read_buffer(geometry(2, 1, 1) + "INCLUDE\n'perm.inc' /", deck, "buffer",
                               dir.filePath("model").toStdString()));
    QCOMPARE(*deck.real_keyword("PERMX"), (std::vector<double>{10, 20}));
}

void TestGrdeclReader::include_errors() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    write(dir.filePath("a.inc"), "-- a\nINCLUDE\n 'b.inc' /\n");
    write(dir.filePath("b.inc"), "INCLUDE\n 'a.inc' /\n");
    write(dir.filePath("bad.inc"), "PORO\n 0.1 1.2.3 /\n");
    write(dir.filePath("cycle.grdecl"), geometry(2, 1, 1) + "INCLUDE\n 'a.inc' /\n");
    write(dir.filePath("missing.grdecl"), geometry(2, 1, 1) + "\nINCLUDE\n 'nowhere.inc' /\n");
    write(dir.filePath("error.grdecl"), geometry(2, 1, 1) + "INCLUDE\n 'bad.inc' /\n");
    GrdeclReader reader;
    GrdeclDeck deck;

    // The chain is cycle, a, b and a again. The error belongs to b.inc, whose INCLUDE asks for a
    // file that is still being read, and not to the deck where the chain began.
    QVERIFY(!reader.read_file(dir.filePath("cycle.grdecl").toStdString(), deck));
    QCOMPARE(reader.error().file, dir.filePath("b.inc").toStdString());
    QCOMPARE(reader.error().line, 1);
    QVERIFY(reader.error().message.find("includes itself") != std::string::npos);

    QVERIFY(!reader.read_file(dir.filePath("missing.grdecl").toStdString(), deck));
    QCOMPARE(reader.error().file, dir.filePath("missing.grdecl").toStdString());
    // Six lines of geometry and a blank one come first, so 8 is the line of INCLUDE and not of the
    // name below it.
    QCOMPARE(reader.error().line, 8);
    QVERIFY(reader.error().message.find("nowhere.inc") != std::string::npos);

    // An error inside an included file names that file.
    QVERIFY(!reader.read_file(dir.filePath("error.grdecl").toStdString(), deck));
    QCOMPARE(reader.error().file, dir.filePath("bad.inc").toStdString());
    QCOMPARE(reader.error().line, 2);

    // Nothing has written none.grdecl: a deck that cannot be opened is reported under its own
    // path.
    QVERIFY(!reader.read_file(dir.filePath("none.grdecl").toStdString(), deck));
    QCOMPARE(reader.error().file, dir.filePath("none.grdecl").toStdString());
    QVERIFY(reader.error().message.find("cannot read") != std::string::npos);
}

// A file that includes the next level twice doubles the work per level: the number of included
// files and the bytes read are limited per read.
void TestGrdeclReader::includes_are_limited_in_number_and_size() {
    QTemporaryDir dir;
    write(dir.filePath("level0.inc"), "-- nothing\n");
    // Each level names the one below it twice, so level11.inc leads to 1 + 2 + 4 + ... + 2048 =
    // 4095 files. No file is reached from itself, so the check for cycles does not end this; the
    // limit on the number does.
    for (int level = 1; level <= 11; ++level) {
        const std::string below = "'level" + std::to_string(level - 1) + ".inc' /\n";
        write(dir.filePath(QString("level%1.inc").arg(level)),
              "INCLUDE\n" + below + "INCLUDE\n" + below);
    }
    write(dir.filePath("deck.grdecl"), geometry(1, 1, 1) + "INCLUDE\n'level11.inc' /\n");
    GrdeclReader reader;
    GrdeclDeck deck;
    QVERIFY(!reader.read_file(dir.filePath("deck.grdecl").toStdString(), deck));
    QVERIFY2(reader.error().message == "more than 1000 included files in one read",
             reader.error().text().c_str());

    write(dir.filePath("props.inc"), "PORO\n 0.25 /\n");
    write(dir.filePath("small.grdecl"), geometry(1, 1, 1) + "INCLUDE\n'props.inc' /\n");
    const std::string small = dir.filePath("small.grdecl").toStdString();
    // props.inc is 13 bytes long. A limit of size + 5 has room for the deck but not for both
    // files, and size + 14 has room for both. So the bytes of the deck itself count towards the
    // limit.
    const uint64_t size = uint64_t(QFileInfo(dir.filePath("small.grdecl")).size());
    reader.set_include_limits(1000, size + 5);
    QVERIFY(!reader.read_file(small, deck));
    QCOMPARE(reader.error().message, "the included files make more than " +
                                         std::to_string(size + 5) + " bytes of text in one read");
    reader.set_include_limits(1000, size + 14);
    QVERIFY2(reader.read_file(small, deck), reader.error().text().c_str());

    // One file of 128 KiB named 80 times: 10 MiB read from files of 128 KiB and a little.
    write(dir.filePath("big.inc"), "-- " + std::string(128 * 1024 - 4, 'x') + "\n");
    std::string often = geometry(1, 1, 1);
    for (int n = 0; n < 80; ++n) often += "INCLUDE\n'big.inc' /\n";
    write(dir.filePath("often.grdecl"), often);
    // A new reader, because the limits set above stay with the old one and would refuse this deck
    // for its plain size.
    GrdeclReader fresh;
    QVERIFY(!fresh.read_file(dir.filePath("often.grdecl").toStdString(), deck));
    QVERIFY2(fresh.error().message.ends_with("of the files named: a file is included too often"),
             fresh.error().text().c_str());
    // 16 x 128 KiB stay within 8 x 128 KiB + 1 MiB (and 8 times the deck itself); the 17th
    // INCLUDE passes it.
    QCOMPARE(fresh.error().line, 6 + 2 * 16 + 1);  // after the 6 lines of the geometry
}

void TestGrdeclReader::large_arrays_grow_as_values_arrive_data() {
    // The messages here are whole, as the child compares them for equality. The COORD row has
    // 20001 * 20001 pillars of six numbers, 2400240006 values, where an int ends at 2147483647.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // 37 bytes that name 10^8 cells.
    QTest::newRow("one-value ZCORN") << "SPECGRID\n1000 1000 100 /\nZCORN\n0 /\n"
                                     << "ZCORN has 1 values, 800000000 expected";
    // More values than an int counts.
    QTest::newRow("COORD of 20000 x 20000") << "SPECGRID\n 20000 20000 1 /\nCOORD\n 5*0 /\n"
                                            << "COORD has 5 values, 2400240006 expected";
    QTest::newRow("PORO of 10^8 cells") << "SPECGRID\n 1000 1000 100 /\nPORO\n 3*0.5 /\n"
                                        << "PORO has 3 values, 100000000 expected";
    // A few bytes that would fill a huge array before any value arrives for it.
    const QString huge = "SPECGRID\n 1000 1000 500 /\n";
    // Setting one cell of a new keyword means filling the rest of the grid too: 500000000 - 1 =
    // 499999999 cells, from a text that gives a single value.
    const QString fills =
        " would fill 499999999 of its 500000000 cells before their values, "
        "more than the text holds values for";
    QTest::newRow("EQUALS on one cell") << huge + "EQUALS\n PORO 1 1 1 1 1 1 1 /\n/\n"
                                        << "EQUALS: PORO" + fills;
    QTest::newRow("BOX of one cell") << huge + "BOX\n 1 1 1 1 1 1 /\nNTG\n 0.5 /\n"
                                     << "BOX: NTG" + fills;
    QTest::newRow("EQUALS on ACTNUM") << huge + "EQUALS\n ACTNUM 0 1 1 1 1 1 1 /\n/\n"
                                      << "EQUALS: ACTNUM" + fills;
    // Repeats are expanded as they arrive: a compact deck of 2 * 10^6 cells is read (empty
    // message), its arrays grown to what they hold.
    QTest::newRow("compact deck of repeats")
        << "SPECGRID\n 500 200 20 /\nCOORD\n 604206*1 /\nZCORN\n 16000000*1 /\n"
           "ACTNUM\n 1999999*1 0 /\nEQUALS\n PORO 0.25 /\n PERMX 100 1 1 1 1 1 1 /\n/\n"
        << "";
}

// Run in a child process whose address space is too small for the whole arrays.
void TestGrdeclReader::large_arrays_grow_as_values_arrive() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer reserves more address space than the limit leaves");
#endif
    QFETCH(QString, text);
    QFETCH(QString, message);
    // A lowered limit would stay in force for the tests that follow, so a child process takes it.
    // The child answers by exit status: 0 for the expected result, 1 for another one, 2 when the
    // limit could not be set. It leaves by _exit(), which runs no exit handlers and does not flush
    // output buffers copied from the parent.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The first number in statm is the size of the process in pages. It is read after the
        // fork, so what the test program has mapped already is counted.
        std::ifstream statm("/proc/self/statm");
        uint64_t pages = 0;
        statm >> pages;
        struct rlimit limit;
        getrlimit(RLIMIT_AS, &limit);
        // The present size plus 256 MiB. A full ZCORN of 8 * 10^8 doubles would take 6.4 * 10^9
        // bytes, so sizing it from the dimensions cannot succeed, while the 16000000 doubles of
        // the compact deck take 128 * 10^6 bytes and fit.
        limit.rlim_cur = rlim_t(pages * uint64_t(sysconf(_SC_PAGESIZE)) + (uint64_t(256) << 20));
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        GrdeclReader reader;
        GrdeclDeck deck;
        const bool refused = !reader.read_buffer(text.toStdString(), deck, "deck.grdecl");
        // The single 0 that follows 1999999*1 has to end up in the last of the 2000000 cells.
        if (message.isEmpty())
            _exit(!refused && deck.actnum.size() == 2000000 && deck.actnum.back() == 0 ? 0 : 1);
        _exit(refused && reader.error().message == message.toStdString() ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // False if a signal ended the child. WEXITSTATUS has a meaning only after a normal exit, so
    // this check comes first.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestGrdeclReader::operations_apply_to_boxes() {
    // 2 x 2 x 2 cells; cell (i, j, k) is at i + 2 j + 4 k.
    const std::string text = geometry(2, 2, 2) +
                             "PERMX\n 1 2 3 4 5 6 7 8 /\n"
                             "COPY\n PERMX PERMY /\n 'PERMX' 'PERMZ' 1* 1* 1* 1* 2 2 /\n/\n"
                             "MULTIPLY\n PERMZ 0.5 /\n PERMY 10 1 1 /\n/\n"
                             "ADD\n PERMX 100 2 2 2 2 1 2 /\n/\n"
                             "EQUALS\n SATNUM 3 /\n SATNUM 7 1 2 1 2 2 2 /\n FIPNUM 2 /\n/\n"
                             "MULTIPLY\n SATNUM 2 1 1 1 1 1 1 /\n/\n"
                             "EQUALS\n ACTNUM 0 2 2 1 1 1 1 /\n/\n"
                             "COPY\n DX DY /\n/\n";
    GrdeclReader reader;
    GrdeclDeck deck;
    QVERIFY2(reader.read_buffer(text, deck), reader.error().text().c_str());
    QCOMPARE(*deck.real_keyword("PERMX"), (std::vector<double>{1, 2, 3, 104, 5, 6, 7, 108}));
    // The record "PERMY 10 1 1" limits i alone, so cells 0, 2, 4 and 6 are multiplied, in both
    // rows and both layers.
    QCOMPARE(*deck.real_keyword("PERMY"), (std::vector<double>{10, 2, 30, 4, 50, 6, 70, 8}));
    // COPY fills layer 2 alone, with 5 to 8, and MULTIPLY then halves them. The unset cells of
    // layer 1 stay unset when multiplied.
    const auto& permz = *deck.real_keyword("PERMZ");
    QVERIFY(std::isnan(permz[0]) && std::isnan(permz[3]));  // outside the copied layer
    QCOMPARE(std::vector<double>(permz.begin() + 4, permz.end()),
             (std::vector<double>{2.5, 3, 3.5, 4}));
    // 3 in the whole grid, then 7 in layer 2, then cell 0 doubled to 6.
    QCOMPARE(*deck.int_keyword("SATNUM"), (std::vector<int>{6, 3, 3, 3, 7, 7, 7, 7}));
    QCOMPARE(*deck.int_keyword("FIPNUM"), std::vector<int>(8, 2));
    // EQUALS creates ACTNUM with a box of one cell; the cells outside the box become 1 and are not
    // left unset.
    QCOMPARE(deck.actnum, (std::vector<int>{1, 0, 1, 1, 1, 1, 1, 1}));
    QCOMPARE(deck.warnings.size(), size_t(1));  // DX is not a cell keyword read here
    QVERIFY(deck.warnings[0].find("DX") != std::string::npos);
}

void TestGrdeclReader::large_arrays_keep_values_and_lines_data() {
    // The test writes the fault when its loop stands at cell `at`, and the loop jumps over cells
    // filled by a run. So at % 7 has to be 0 to 3, as in 301234 % 7 = 3, or the cell has to lie
    // after the last run. For another cell the fault would not get into the text.
    QTest::addColumn<QString>("fault");  // what replaces the value of cell `at`
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << "" << 0 << "";
    QTest::newRow("malformed number far in") << "0.2x" << 301234 << "PORO: malformed number '0.2x'";
    QTest::newRow("malformed in the first piece")
        << "1.0.0" << 8 << "PORO: malformed number '1.0.0'";
    QTest::newRow("infinite") << "inf" << 250000 << "PORO: 'inf' is not a finite number";
    QTest::newRow("beyond the cells' range")
        << "1e39" << 399990 << "PORO: '1e39' is outside the range of cell values";
    // Cell 399999 is the last one, so a repeat of two goes one value past the grid.
    QTest::newRow("too many") << "2*0.5" << 399999 << "PORO has more than 400000 values";
}

// Several MB of values, read in pieces on all threads: values, repeats and comments across the
// pieces' borders are kept, and a fault is named at its own line.
void TestGrdeclReader::large_arrays_keep_values_and_lines() {
    QFETCH(QString, fault);
    QFETCH(int, at);
    QFETCH(QString, message);
    const int cells = 100 * 100 * 40;
    std::string text = geometry(100, 100, 40) + "PORO -- one value or run a line\n";
    int64_t line = 8, fault_line = 0;  // the geometry takes 7 lines
    std::vector<double> expected;
    // Each pass writes one line, so `line` goes up every time, also after a continue, while c goes
    // up by the number of cells that the line fills, which is none for a comment.
    for (int c = 0; c < cells; ++line) {
        if (line % 1000 == 0) {
            text += "-- a comment line\n";
            continue;
        }
        // Nothing goes into `expected` for this cell, as that vector is compared just for the row
        // without a fault.
        if (c == at && !fault.isEmpty()) {
            text += fault.toStdString() + "\n";
            fault_line = line;
            ++c;
            continue;
        }
        // One line fills cells c to c + 3. At c = 3 it is "3*0.003000 1*", three values and an
        // unset cell, and the loop goes on at 7. The bound on c + 4 ends the runs shortly before
        // the last cells, which get one value a line.
        if (c % 7 == 3 && c + 4 < cells - 10) {  // "3*v", then a default
            const double v = (c % 500) / 1000.0;
            text += "3*" + std::to_string(v) + " 1*\n";
            expected.insert(expected.end(), {v, v, v, std::nan("")});
            c += 4;
            continue;
        }
        // std::to_string writes six decimals and v needs three, so the text holds the decimal in
        // full and reads back as the very double the division gives. A v with more than six
        // decimals would no longer match `expected`.
        const double v = (c % 997) / 1000.0;
        text += std::to_string(v) + "\n";
        expected.push_back(v);
        ++c;
    }
    // After the loop `line` is the line of this slash. NTG, its values and BOGUS_1 take the next
    // three, hence line + 3 in the warning below.
    text += "/\nNTG\n 400000*0.5 /\nBOGUS_1\n";
    GrdeclReader reader;
    GrdeclDeck deck;
    const bool ok = reader.read_buffer(text, deck, "deck.grdecl");
    if (message.isEmpty()) {
        QVERIFY2(ok, reader.error().text().c_str());
        QVERIFY(same_values(*deck.real_keyword("PORO"), expected));
        QCOMPARE(deck.warnings.size(), size_t(1));
        // The keyword after the values is counted from the lines read in pieces.
        QCOMPARE(deck.warnings[0],
                 "deck.grdecl:" + std::to_string(line + 3) + ": skipped unknown keyword BOGUS_1");
        return;
    }
    QVERIFY(!ok);
    QCOMPARE(reader.error().message, message.toStdString());
    QCOMPARE(reader.error().line, fault_line);
}

void TestGrdeclReader::reads_spe9() {
    const QString path = shared_data("spe9/SPE9_CP.DATA");
    if (!QFile::exists(path)) QSKIP("DURVEX_SHARED_DATA does not hold spe9");
    GrdeclReader reader;
    GrdeclDeck deck;
    QVERIFY2(reader.read_file(path.toStdString(), deck), reader.error().text().c_str());
    QCOMPARE(deck.ni, 24);
    QCOMPARE(deck.nj, 25);
    QCOMPARE(deck.nk, 15);
    // 24 x 25 x 15 is 9000 cells: 25 * 26 pillars of six numbers make 3900, and eight corners per
    // cell make 72000.
    QCOMPARE(deck.coord.size(), size_t(3900));
    QCOMPARE(deck.zcorn.size(), size_t(72000));
    QCOMPARE(deck.actnum, std::vector<int>(9000, 1));
    // First pillar, from SPE9.GRDECL.
    QCOMPARE(std::vector<double>(deck.coord.begin(), deck.coord.begin() + 6),
             (std::vector<double>{0, 0, 8973.952773, 0, 0, 9332.952773}));
    const auto [zmin, zmax] = std::minmax_element(deck.zcorn.begin(), deck.zcorn.end());
    QVERIFY(qAbs(*zmin - 8973.95) < 0.01 && qAbs(*zmax - 10583.2) < 0.1);

    // PORO: one value per layer, 600*value each.
    const auto& poro = *deck.real_keyword("PORO");
    // A layer has 24 * 25 = 600 cells, so indices 599 and 600 lie on the two sides of the border
    // between the first two layers, where a miscounted repeat would show.
    QCOMPARE(poro[0], 0.087);
    QCOMPARE(poro[599], 0.087);
    QCOMPARE(poro[600], 0.097);
    QCOMPARE(poro[8999], 0.157);
    // PERMX from PERMVALUES.DATA: layer 1 row 1 starts 49.29276 162.25308; the last value
    // (layer 15, row 25, I = 24) is 47.05342. PERMY is a copy, PERMZ a copy times 0.01.
    const auto& permx = *deck.real_keyword("PERMX");
    QCOMPARE(permx[0], 49.29276);
    QCOMPARE(permx[1], 162.25308);
    QCOMPARE(permx[23], 67.18009);
    QCOMPARE(permx[8999], 47.05342);
    QCOMPARE(*deck.real_keyword("PERMY"), permx);
    const auto& permz = *deck.real_keyword("PERMZ");
    // For two doubles QCOMPARE allows a small relative difference, unlike the comparison of whole
    // vectors for PERMY above.
    for (size_t c = 0; c < permx.size(); ++c) QCOMPARE(permz[c], permx[c] * 0.01);
    QCOMPARE(deck.real_keywords.size(), size_t(4));  // PORO, PERMX, PERMY, PERMZ

    // The simulator keywords are skipped, each named once.
    for (const char* name : {"TITLE", "PVTW", "PVTO", "SWOF", "WELSPECS", "COMPDAT", "TSTEP"}) {
        const auto n =
            std::count_if(deck.warnings.begin(), deck.warnings.end(), [&](const std::string& w) {
                // The name has to end the warning, so a longer keyword that begins with the same
                // letters is not counted.
                return w.ends_with(std::string("unknown keyword ") + name);
            });
        QVERIFY2(n == 1, name);
    }
}

void TestGrdeclReader::reads_spe10_model1() {
    const QString path = shared_data("spe10model1/SPE10_MODEL1_CP.DATA");
    if (!QFile::exists(path)) QSKIP("DURVEX_SHARED_DATA does not hold spe10model1");
    GrdeclReader reader;
    GrdeclDeck deck;
    QVERIFY2(reader.read_file(path.toStdString(), deck), reader.error().text().c_str());
    QCOMPARE(deck.ni, 100);
    QCOMPARE(deck.nj, 1);
    QCOMPARE(deck.nk, 20);
    // With nj = 1 there are still two rows of pillars: 101 * 2 * 6 = 1212.
    QCOMPARE(deck.coord.size(), size_t(1212));
    QCOMPARE(deck.zcorn.size(), size_t(16000));
    QVERIFY(deck.actnum.empty());
    // The second pillar, at x = 25, runs straight down from depth 0 to 50.
    QCOMPARE(std::vector<double>(deck.coord.begin() + 6, deck.coord.begin() + 12),
             (std::vector<double>{25, 0, 0, 25, 0, 50}));
    QCOMPARE(*deck.real_keyword("PORO"), std::vector<double>(2000, 0.2));
    // PERM_SPE10MODEL1.INC: PERMX starts 69.4490 84.4631, holds .7011 at 1968 and ends 26.5440.
    const auto& permx = *deck.real_keyword("PERMX");
    QCOMPARE(permx.size(), size_t(2000));
    QCOMPARE(permx[0], 69.449);
    QCOMPARE(permx[1], 84.4631);
    // Index 1968 is 19 * 100 + 68, which is i = 69 in layer 20.
    QCOMPARE(permx[1968], 0.7011);
    QCOMPARE(permx[1999], 26.544);
    QCOMPARE(*deck.real_keyword("PERMZ"), permx);  // the file gives the same field three times
    QCOMPARE(deck.real_keyword("PERMY")->at(1999), 26.544);

    // The grid file alone: no ACTNUM, no properties, nothing to warn about.
    QVERIFY(reader.read_file(shared_data("spe10model1/SPE10MODEL1.GRDECL").toStdString(), deck));
    // The deck still held PORO and the permeabilities of the read above, so an empty list shows
    // that a read replaces the contents of a deck and does not add to them.
    QVERIFY(deck.real_keywords.empty());
    QVERIFY(deck.warnings.empty());
}

void TestGrdeclReader::fuzz_findings_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("reads");
    QTest::newRow("empty") << QByteArray() << false;
    // The length is given because QByteArray would otherwise stop at the NUL: eight letters, the
    // NUL and eight bytes after it make 17.
    QTest::newRow("NUL bytes") << QByteArray("SPECGRID\0 1 1 1 /", 17) << false;
    // A record item that is not a name was taken for a region keyword, which the writer then
    // wrote as a keyword line that does not read back.
    QTest::newRow("punctuation before a keyword name")
        << QByteArray("DIMENS\n 1 2 1 /\nCOORD\n 36*0 /\nZCORN\n 16*1 /\nEQUALS\n(FIPNUM 4 /\n/\n")
        << true;
    // ni * nj is 4 * 10^18 and still fits in 64 bits; the third factor makes it 8 * 10^27, which
    // does not.
    QTest::newRow("cell count beyond 64 bits")
        << QByteArray("SPECGRID\n 2000000000 2000000000 2000000000 /\n") << false;
}

// Inputs the fuzz target found faults with: each is refused with a message, or reads and
// then writes a deck that reads back to the same values.
void TestGrdeclReader::fuzz_findings() {
    QFETCH(QByteArray, text);
    QFETCH(bool, reads);
    GrdeclReader reader;
    // The limit stays with the reader, so it also holds when the written text is read back below.
    reader.set_max_cells(20000);
    GrdeclDeck deck;
    // The view carries its length, so a NUL byte reaches the reader as part of the text instead of
    // ending it.
    QCOMPARE(reader.read_buffer(std::string_view(text.constData(), size_t(text.size())), deck),
             reads);
    if (!reads) {
        QVERIFY(!reader.error().message.empty());
        return;
    }
    std::string written;
    Orvane::GrdeclWriter writer;
    QVERIFY2(writer.write_text(deck, written), writer.error().c_str());
    GrdeclDeck back;
    QVERIFY2(reader.read_buffer(written, back), reader.error().text().c_str());
    QCOMPARE(back.int_keywords, deck.int_keywords);
    QCOMPARE(back.real_keywords.size(), deck.real_keywords.size());
    QCOMPARE(back.zcorn, deck.zcorn);
}
