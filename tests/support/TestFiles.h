#pragma once
#include <QByteArray>
#include <QString>

namespace Durvex::Test {

// Writes `bytes` to `path`, replacing it; fails the running test when it cannot.
void write_file(const QString& path, const QByteArray& bytes);

// A GRDECL deck of one column of two cells, 10 m each, with PORO 0.1 and 0.3.
QByteArray two_cell_deck();

}  // namespace Durvex::Test
