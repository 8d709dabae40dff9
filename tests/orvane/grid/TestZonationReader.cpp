#include "TestZonationReader.h"

#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "ZonationReader.h"

using Orvane::ZonationReader;
using Zone = ZonationReader::Zone;
using Zones = std::vector<Zone>;

Q_DECLARE_METATYPE(Zones)

void TestZonationReader::reads_units() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("zones.lyr").toStdString();
    std::ofstream(path) << "-- units of the model\n"
                           "'Upper Shale' 1 - 3\n"
                           "\n"
                           "  'Reservoir'   4-10   -- the main sand\r\n"
                           "'Lower' 2\n"
                           "Base 13 -13\n";
    ZonationReader reader;
    Zones zones;
    QVERIFY2(reader.read_file(path, zones), reader.error().c_str());
    QCOMPARE(
        zones,
        (Zones{{"Upper Shale", 0, 3}, {"Reservoir", 3, 7}, {"Lower", 10, 2}, {"Base", 12, 1}}));
    std::string message;
    QVERIFY(ZonationReader::check(zones, 13, message));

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
    QTest::newRow("trailing text") << "'A' 1 - 2 red\n" << 1 << "unexpected 'red'";
    QTest::newRow("empty name") << "'' 3\n" << 1 << "needs a name";
}

void TestZonationReader::errors_name_file_and_line() {
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    ZonationReader reader;
    Zones zones;
    QVERIFY(!reader.read_buffer(text.toStdString(), zones, "z.lyr"));
    QCOMPARE(reader.error_line(), line);
    QVERIFY2(reader.error().starts_with("z.lyr:" + std::to_string(line) + ": "),
             reader.error().c_str());
    QVERIFY2(reader.error().find(message.toStdString()) != std::string::npos,
             reader.error().c_str());
}

void TestZonationReader::check_data() {
    QTest::addColumn<Zones>("zones");
    QTest::addColumn<int>("nk");
    QTest::addColumn<QString>("message");  // empty: the zones fit
    QTest::newRow("exact") << Zones{{"A", 0, 2}, {"B", 2, 3}} << 5 << "";
    QTest::newRow("gap") << Zones{{"A", 0, 2}, {"B", 3, 2}} << 5
                         << "layers 3 - 3 belong to no unit";
    QTest::newRow("overlap") << Zones{{"A", 0, 3}, {"B", 2, 3}} << 5 << "'B' overlaps";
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
    QCOMPARE(ZonationReader::check(zones, nk, text), message.isEmpty());
    QVERIFY2(text.find(message.toStdString()) != std::string::npos, text.c_str());
}
