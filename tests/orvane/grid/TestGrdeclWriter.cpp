/*
 * Checks that GrdeclReader gets back from the text of GrdeclWriter the values that went in, and
 * that the writer refuses decks for which this would not hold. sample_deck() is the common start:
 * one test writes it as it is, and the table of refusals changes one thing in it per row.
 * compare() goes through two decks part by part and leaves the real values to same(), as these can
 * be unset or differ in the sign of a zero.
 */
#include "TestGrdeclWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>

#include "GrdeclReader.h"
#include "GrdeclWriter.h"

using Orvane::GrdeclDeck;
using Orvane::GrdeclReader;
using Orvane::GrdeclWriter;

namespace {

// A small sloping grid with values that need every digit to survive.
GrdeclDeck sample_deck() {
    // 3 x 2 x 2 gives 12 cells, 4 * 3 pillars with 72 numbers, and 96 corner depths. The array
    // sizes have to agree with the dimensions, or the writer refuses the deck.
    GrdeclDeck d;
    d.ni = 3;
    d.nj = 2;
    d.nk = 2;
    for (int j = 0; j <= d.nj; ++j)
        for (int i = 0; i <= d.ni; ++i)
            for (double z : {1000.0 + 0.1 * i, 1100.0 + 0.1 * i}) {
                // Each pillar has two points of x, y and z, the one at about 1000 first, and i
                // runs fastest from pillar to pillar.
                d.coord.push_back(100.0 / 3.0 * i);
                d.coord.push_back(1e-7 * j);
                d.coord.push_back(z);
            }
    // Most sevenths have no finite decimal form, so a text with too few digits would change them.
    for (int c = 0; c < 8 * 12; ++c) d.zcorn.push_back(1000.0 + c / 7.0);
    d.actnum = {1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1};
    std::vector<double> poro(12, 0.25);
    // An unset cell, which has to come back as unset and not as 0.
    poro[3] = std::numeric_limits<double>::quiet_NaN();
    // This sum is 0.30000000000000004 and not 0.3, so it takes 17 digits to keep. The next two are
    // a zero with a sign and the smallest double above zero.
    poro[4] = 0.1 + 0.2;
    poro[5] = -0.0;
    poro[6] = 5e-324;
    poro[7] = 3.4028234663852886e38;  // the largest cell value
    d.real_keywords = {{"PORO", poro}, {"PERMX", std::vector<double>(12, 123.456)}};
    d.int_keywords = {{"SATNUM", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, -5}},
                      {"FACIES", std::vector<int>(12, 0)}};
    return d;
}

// With == alone, 0.0 and -0.0 would pass as equal and two NaNs would not, so both cases are tested
// apart.
bool same(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::isnan(a[i]) ? !std::isnan(b[i])
                             : (a[i] != b[i] || std::signbit(a[i]) != std::signbit(b[i])))
            return false;
    return true;
}

// A failed check returns from here, not from the calling test, which is still marked as failed.
// Warnings are not compared.
void compare(const GrdeclDeck& a, const GrdeclDeck& b) {
    QCOMPARE(b.ni, a.ni);
    QCOMPARE(b.nj, a.nj);
    QCOMPARE(b.nk, a.nk);
    QVERIFY(same(b.coord, a.coord));
    QVERIFY(same(b.zcorn, a.zcorn));
    QCOMPARE(b.actnum, a.actnum);
    // Has to come before the loop, which indexes b by the size of a.
    QCOMPARE(b.real_keywords.size(), a.real_keywords.size());
    for (size_t i = 0; i < a.real_keywords.size(); ++i) {
        QCOMPARE(b.real_keywords[i].first, a.real_keywords[i].first);
        QVERIFY2(same(b.real_keywords[i].second, a.real_keywords[i].second),
                 a.real_keywords[i].first.c_str());
    }
    QCOMPARE(b.int_keywords, a.int_keywords);
}

}  // namespace

void TestGrdeclWriter::round_trip_keeps_every_value() {
    const GrdeclDeck deck = sample_deck();
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.grdecl").toStdString();
    GrdeclWriter writer;
    QVERIFY2(writer.write_file(path, deck), writer.error().c_str());
    GrdeclReader reader;
    GrdeclDeck back;
    QVERIFY2(reader.read_file(path, back), reader.error().text().c_str());
    QVERIFY(back.warnings.empty());
    compare(deck, back);
}

void TestGrdeclWriter::round_trip_of_spe9() {
    const QByteArray root = qgetenv("DURVEX_SHARED_DATA");
    const std::string path =
        QDir(QString::fromLocal8Bit(root)).filePath("spe9/SPE9_CP.DATA").toStdString();
    // With an empty root the path would be relative to the current folder, so testing for the file
    // alone is not enough.
    if (root.isEmpty() || !QFile::exists(QString::fromStdString(path))) QSKIP("no spe9 deck");
    GrdeclReader reader;
    GrdeclDeck deck;
    QVERIFY2(reader.read_file(path, deck), reader.error().text().c_str());
    deck.warnings.clear();
    std::string text;
    GrdeclWriter writer;
    QVERIFY(writer.write_text(deck, text));
    GrdeclDeck back;
    QVERIFY2(reader.read_buffer(text, back), reader.error().text().c_str());
    compare(deck, back);
}

void TestGrdeclWriter::writes_runs_as_repeat_counts() {
    GrdeclDeck deck;
    deck.ni = deck.nj = deck.nk = 1;
    deck.coord = {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1};
    deck.zcorn = {0, 0, 0, 0, 1, 1, 1, 1};
    deck.real_keywords = {{"PORO", {0.2}}};
    std::string text;
    GrdeclWriter writer;
    QVERIFY(writer.write_text(deck, text));
    QVERIFY2(text.find("ZCORN\n4*0 4*1 /") != std::string::npos, text.c_str());
    // A value that stands alone is written without a count, not as 1*0.2.
    QVERIFY2(text.find("PORO\n0.2 /") != std::string::npos, text.c_str());
    QVERIFY(text.starts_with("SPECGRID\n1 1 1 1 F /"));
    // An empty actnum is left out of the text and not written as ones.
    QVERIFY(text.find("ACTNUM") == std::string::npos);
}

// Lets a function be a table column, so that each row carries its own change to the deck.
Q_DECLARE_METATYPE(std::function<void(GrdeclDeck&)>)

void TestGrdeclWriter::refuses_decks_that_would_not_read_back_data() {
    using Change = std::function<void(GrdeclDeck&)>;
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("no cells") << Change([](GrdeclDeck& d) { d.nk = 0; }) << "no cells";
    QTest::newRow("short ZCORN") << Change([](GrdeclDeck& d) { d.zcorn.pop_back(); })
                                 << "ZCORN has 95 values, 96 expected";
    // NaN means unset in a cell keyword such as PORO, but COORD has no unset values.
    QTest::newRow("NaN in COORD") << Change([](GrdeclDeck& d) { d.coord[4] = NAN; })
                                  << "COORD holds a value that is not finite";
    QTest::newRow("short ACTNUM") << Change([](GrdeclDeck& d) { d.actnum.resize(11); })
                                  << "ACTNUM has 11";
    // The space would split the name into two words when read.
    QTest::newRow("unknown name") << Change([](GrdeclDeck& d) {
        d.real_keywords[0].first = "MY PROP";
    }) << "'MY PROP' would not read back";
    // The reader takes SATNUM as a keyword of integers, so real values under that name would not
    // come back as such.
    QTest::newRow("integer name for reals")
        << Change([](GrdeclDeck& d) { d.real_keywords[0].first = "SATNUM"; })
        << "'SATNUM' would not read back as real";
    QTest::newRow("twice") << Change([](GrdeclDeck& d) { d.real_keywords[1].first = "PORO"; })
                           << "PORO is given twice";
    QTest::newRow("infinite") << Change([](GrdeclDeck& d) {
        d.real_keywords[1].second[2] = INFINITY;
    }) << "infinite";
    QTest::newRow("beyond the cell values")
        << Change([](GrdeclDeck& d) { d.real_keywords[1].second[2] = -1e300; })
        << "PERMX holds -1e+300, outside the range of cell values";
    QTest::newRow("ACTNUM as keyword")
        << Change([](GrdeclDeck& d) { d.int_keywords[1].first = "ACTNUM"; }) << "ACTNUM";
    QTest::newRow("short keyword")
        << Change([](GrdeclDeck& d) { d.int_keywords[0].second.push_back(1); })
        << "SATNUM has 13 values";
}

void TestGrdeclWriter::refuses_decks_that_would_not_read_back() {
    QFETCH(std::function<void(GrdeclDeck&)>, change);
    QFETCH(QString, message);
    // A new deck for each row, so the changes do not add up.
    GrdeclDeck deck = sample_deck();
    change(deck);
    QTemporaryDir dir;
    const QString path = dir.filePath("refused.grdecl");
    GrdeclWriter writer;
    QVERIFY(!writer.write_file(path.toStdString(), deck));
    QVERIFY2(writer.error().find(message.toStdString()) != std::string::npos,
             writer.error().c_str());
    // The refusal must come before the file is created: not even an empty one may be left.
    QVERIFY(!QFile::exists(path));
}
