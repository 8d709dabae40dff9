#pragma once
#include <QString>
#include <QStringList>

namespace Durvex::Test {

// Runs a Python script with Debian's interpreter and OPM's readers (python3-opm-common), the
// independent reference for what the simulator reads from our files.
class OpmReference {
  public:
    // Empty when the interpreter and opm.io are there; otherwise why not, for a skip message.
    static QString missing();
    // The script's standard output; fails the running test when the script fails.
    static QString run(const QString& script, const QStringList& args);
};

}  // namespace Durvex::Test
