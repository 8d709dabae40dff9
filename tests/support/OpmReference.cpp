/*
 * Runs Python scripts in a child process and hands back what they print. A test asks missing first
 * and skips on a non-empty answer, because run turns an absent interpreter or module into a test
 * failure.
 */
#include "OpmReference.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace Durvex::Test {

namespace {

const char* const kPython = "/usr/bin/python3";

}  // namespace

QString OpmReference::missing() {
    if (!QFile::exists(kPython)) return QString(kPython) + " is not installed";
    QProcess p;
    p.start(kPython, {"-c", "import opm.io, numpy"});
    // A failed import ends Python with a non-zero exit code, which is what tells here that a
    // module is absent.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return "python3-opm-common (opm.io) is not installed";
    return {};
}

QString OpmReference::run(const QString& script, const QStringList& args) {
    QProcess p;
    p.start(kPython, QStringList{"-c", script} + args);
    const bool done = p.waitForFinished(300000);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (!done || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        QTest::qFail(qPrintable("the OPM reference script failed: " + err), __FILE__, __LINE__);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace Durvex::Test
