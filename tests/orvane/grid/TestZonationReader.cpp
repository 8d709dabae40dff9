/*
 * Feeds small zone texts to ZonationReader and compares the zones, messages and line numbers it
 * gives back. A text gives layers from 1, as a range or as a count that goes on from the unit
 * before, while a Zone holds a zero-based first layer and a count. Reading and the fit to a grid
 * are separate steps: the read methods fill the zones, then the static check compares them with
 * the number of layers. The table-driven tests take their rows from the _data slot of the same
 * name.
 */
#include "TestZonationReader.h"

#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "ZonationReader.h"
#include "ZonationWriter.h"

using Orvane::ZonationReader;
using Zone = ZonationReader::Zone;
using Zones = std::vector<Zone>;

// Qt Test stores column values as QVariant, so the type must be declared before addColumn and
// QFETCH can use it.
Q_DECLARE_METATYPE(Zones)

void TestZonationReader::reads_units() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("zones.lyr").toStdString();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(path) << "-- units of the model\n"
                           "'Upper Shale' 1 - 3\n"
                           "\n"
                           "  'Reservoir'   4-10   -- the main sand\r\n"
                           "'Lower' 2\n"
                           "Base 13 -13\n";
    ZonationReader reader;
    Zones zones;
    QVERIFY2(reader.read_file(path, zones), reader.error().c_str());
    // "4-10" becomes first layer 3 and count 7. 'Lower' gives only a count of 2, so it starts
    // where Reservoir ended, at index 10, and Base at layer 13 is index 12.
    QCOMPARE(
        zones,
        (Zones{{"Upper Shale", 0, 3}, {"Reservoir", 3, 7}, {"Lower", 10, 2}, {"Base", 12, 1}}));
    std::string message;
    // The counts 3 + 7 + 2 + 1 fill the 13 layers with no gap.
    QVERIFY(ZonationReader::check(zones, 13, message));

    // The same reader and vector are used again, so a failed read has to set a new error without
    // touching the four zones already held.
    QVERIFY(!reader.read_file(dir.filePath("none.lyr").toStdString(), zones));
    QVERIFY(reader.error().find("none.lyr: cannot read") != std::string::npos);
    QCOMPARE(zones.size(), size_t(4));  // left as it was
}

void TestZonationReader::errors_name_file_and_line_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("unterminated name") << "'A' 1 - 2\n'B 3" << 2 << "unterminated";
    QTest::newRow("no layers") << "-- c\n'A'\n" << 2 << "expected a layer range";
    QTest::newRow("no last layer") << "'A' 1 -\n" << 1 << "last layer";
    QTest::newRow("reversed range") << "'A' 5 - 2\n" << 1 << "1 <= K1 <= K2";
    QTest::newRow("zero first layer") << "'A' 0 - 2\n" << 1 << "1 <= K1";
    QTest::newRow("zero count") << "'A' 0\n" << 1 << "at least one layer";
    // A word after the layers is tried as a colour; "sandy" is none, so it is reported as
    // unexpected text.
    QTest::newRow("trailing text") << "'A' 1 - 2 sandy\n" << 1 << "unexpected 'sandy'";
    QTest::newRow("text after the colour") << "'A' 1 - 2 red blue\n" << 1 << "unexpected 'blue'";
    QTest::newRow("bad hex colour") << "'A' 1 - 2 #12345g\n" << 1 << "unexpected '#12345g'";
    // The doubled quote stands for one quote inside the name and does not close it, so the name
    // runs on to the end of the line.
    QTest::newRow("doubled quote left open") << "'It''s 1 - 2\n" << 1 << "unterminated";
    // Names are compared without their quotes, so 'A' and "A" are the same unit. The message gives
    // the first use as well as the line of the second.
    QTest::newRow("duplicate name") << "'A' 2\n-- c\n\"A\" 3\n"
                                    << 3 << "'A' is given twice (first on line 1)";
    QTest::newRow("duplicate after unquoting") << "'It''s' 2\n\"It's\" 3\n"
                                               << 2 << "'It's' is given twice";
    // The running sum of counts passes the int range: refused, not wrapped.
    QTest::newRow("counts overflow") << "'A' 2000000000\n'B' 2000000000\n"
                                     << 2 << "'B' ends past layer 2147483647";
    // 3000000000 fits in 64 bits but not in an int, so it is read as a number and then refused for
    // its size.
    QTest::newRow("range past int") << "'A' 1 - 3000000000\n"
                                    << 1 << "'A' ends past layer 2147483647";
    // Adding this count to the 4 layers before it would overflow a signed 64-bit sum, so the limit
    // has to be tested without relying on that sum.
    QTest::newRow("count at the end of the 64-bit range") << "'Mid' 4\n'Mg' 9223372036854775807\n"
                                                          << 2 << "'Mg' ends past layer 2147483647";
    // Twenty digits do not fit even in 64 bits, so the text is not taken as a number and the error
    // differs from the rows above.
    QTest::newRow("huge count") << "'A' 99999999999999999999\n" << 1 << "expected a layer range";
    QTest::newRow("empty name") << "'' 3\n" << 1 << "needs a name";
}

void TestZonationReader::errors_name_file_and_line() {
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    ZonationReader reader;
    Zones zones;
    // The last argument is the name put in front of the error, as in "z.lyr:2: ". The message
    // column holds only a fragment of the text that follows.
    QVERIFY(!reader.read_buffer(text.toStdString(), zones, "z.lyr"));
    QCOMPARE(reader.error_line(), line);
    QVERIFY2(reader.error().starts_with("z.lyr:" + std::to_string(line) + ": "),
             reader.error().c_str());
    QVERIFY2(reader.error().find(message.toStdString()) != std::string::npos,
             reader.error().c_str());
}

void TestZonationReader::reads_every_form_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Zones>("zones");
    QTest::newRow("comments and blanks")
        << "-- head\n# hash comment\n   -- indented\n\t# indented hash\n\n  \n'A' 1 - 2\n"
        << Zones{{"A", 0, 2}};
    // Counts alone stack up from the top: 2, 3 and 1 layers start at 0, 2 and 5. A name without
    // blanks needs no quotes.
    QTest::newRow("quotes") << "'Upper Shale' 2\n\"Mid Sand\" 3\nBase 1\n"
                            << Zones{{"Upper Shale", 0, 2}, {"Mid Sand", 2, 3}, {"Base", 5, 1}};
    // Only the quote that encloses the name has to be doubled; the other kind stands for itself,
    // as in 'a"b'.
    QTest::newRow("doubled quotes") << "'It''s' 1\n\"Say \"\"hi\"\"\" 1\n'a\"b' 1\n"
                                    << Zones{{"It's", 0, 1}, {"Say \"hi\"", 1, 1}, {"a\"b", 2, 1}};
    // Comment marks count only outside the quotes, so the first name keeps its dashes while "--
    // tail" is dropped.
    QTest::newRow("dashes and hashes inside names") << "'A -- B' 1 - 2 -- tail\n'#1' 1\n"
                                                    << Zones{{"A -- B", 0, 2}, {"#1", 2, 1}};
    // Colours come back as six lower-case hex digits: "red" becomes #ff0000 and the short #0a0
    // doubles each digit to #00aa00. The row also mixes ranges and counts: 'Mid' takes the two
    // layers after 5, and 'Low' goes on at 8.
    QTest::newRow("colours") << "'Upper' 1-5 #FF0000\n'Mid' 2 red -- named\n'Low' 8 - 9 #0a0\n"
                             << Zones{{"Upper", 0, 5, "#ff0000"},
                                      {"Mid", 5, 2, "#ff0000"},
                                      {"Low", 7, 2, "#00aa00"}};
    QTest::newRow("colour names any case") << "A 1 DarkGreen\nB 1 grey\n"
                                           << Zones{{"A", 0, 1, "#006400"}, {"B", 1, 1, "#808080"}};
    // The carriage return must not become part of the colour or the count, even on a last line
    // that ends without a newline.
    QTest::newRow("crlf and no final newline")
        << "'A' 1 - 2 #123456\r\n'B' 1\r" << Zones{{"A", 0, 2, "#123456"}, {"B", 2, 1}};
}

void TestZonationReader::reads_every_form() {
    QFETCH(QString, text);
    QFETCH(Zones, zones);
    ZonationReader reader;
    Zones read;
    QVERIFY2(reader.read_buffer(text.toStdString(), read), reader.error().c_str());
    QCOMPARE(read, zones);
}

void TestZonationReader::writer_round_trip() {
    // Names with quotes and colours come back as they were written.
    std::vector<Orvane::LayerInfo> units{{"It's", 2}, {"Say \"hi\"", 1}, {"Plain", 3}};
    units[0].set_colour("#ff0000");
    units[2].set_colour("#00aa00");
    // The writer is given only names, counts and colours; the first layers 0, 2 and 3 expected
    // below follow from the counts 2, 1 and 3.
    const std::string text = Orvane::ZonationWriter::text(units);
    ZonationReader reader;
    Zones read;
    QVERIFY2(reader.read_buffer(text, read), (reader.error() + "\n" + text).c_str());
    QCOMPARE(read,
             (Zones{{"It's", 0, 2, "#ff0000"}, {"Say \"hi\"", 2, 1}, {"Plain", 3, 3, "#00aa00"}}));
}

void TestZonationReader::check_names_the_units_line() {
    ZonationReader reader;
    Zones zones;
    QVERIFY(reader.read_buffer("'A' 1 - 3\n\n'Deep' 4 - 9\n", zones));
    std::string message;
    QVERIFY(!ZonationReader::check(zones, 5, message));
    QVERIFY2(
        message.find("'Deep' goes past the 5 layers of the grid (line 3)") != std::string::npos,
        message.c_str());
}

// Zones are written here with zero-based first layers, while messages count from 1. In "gap", A
// covers indices 0 and 1 and B starts at 3, so index 2 is free and is reported as "layers 3 - 3".
void TestZonationReader::check_data() {
    QTest::addColumn<Zones>("zones");
    QTest::addColumn<int>("nk");
    QTest::addColumn<QString>("message");  // empty: the zones fit
    QTest::newRow("exact") << Zones{{"A", 0, 2}, {"B", 2, 3}} << 5 << "";
    QTest::newRow("gap") << Zones{{"A", 0, 2}, {"B", 3, 2}} << 5
                         << "layers 3 - 3 belong to no unit";
    QTest::newRow("overlap") << Zones{{"A", 0, 3}, {"B", 2, 3}} << 5 << "'B' overlaps";
    // B starts at index 3 and has 3 layers, so it ends at 6 in a grid of 5.
    QTest::newRow("too deep") << Zones{{"A", 0, 3}, {"B", 3, 3}} << 5
                              << "'B' goes past the 5 layers";
    QTest::newRow("short") << Zones{{"A", 0, 3}} << 5 << "layers 4 - 5 belong to no unit";
    QTest::newRow("starts late") << Zones{{"A", 1, 4}} << 5 << "layers 1 - 1";
    QTest::newRow("none") << Zones{} << 2 << "layers 1 - 2";
}

void TestZonationReader::check() {
    QFETCH(Zones, zones);
    QFETCH(int, nk);
    QFETCH(QString, message);
    std::string text;
    // The result must agree with the row: true just where no message is expected. An empty
    // fragment is found in any text, so the line after this matters only for the rows that must
    // fail.
    QCOMPARE(ZonationReader::check(zones, nk, text), message.isEmpty());
    QVERIFY2(text.find(message.toStdString()) != std::string::npos, text.c_str());
}
