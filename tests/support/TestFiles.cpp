/*
 * Writes test files and supplies a small deck as text.
 */
#include "TestFiles.h"

#include <QFile>
#include <QTest>

namespace Durvex::Test {

void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed check returns from this function only; the caller carries on, with the test already
    // marked as failed.
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

QByteArray two_cell_deck() {
    // ZCORN needs 8 corners for each of 2 cells: 4 at depth 0, 8 on the shared face at 10 and 4 at
    // 20.
    return "SPECGRID\n1 1 2 1 F /\nCOORD\n0 0 0 0 0 20 1 0 0 1 0 20 0 1 0 0 1 20 1 1 0 1 1 20 /\n"
           "ZCORN\n4*0 8*10 4*20 /\nPORO\n0.1 0.3 /\n";
}

}  // namespace Durvex::Test
