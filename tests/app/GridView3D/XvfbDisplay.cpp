/*
 * Reuses the display named in DISPLAY, or else starts an Xvfb child process, waits for the number
 * it prints and exports it as DISPLAY. The destructor ends a server that is still running.
 */
#include "XvfbDisplay.h"

#include <cstdlib>

XvfbDisplay::XvfbDisplay() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) return;
    // -displayfd: the server picks a free display and prints its number when it is ready.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted(10000)) {
        problem_ = "Xvfb could not be started (scripts/setup.sh installs it)";
        return;
    }
    QByteArray number;
    // The number may arrive in pieces, so the newline marks it complete.
    while (!number.contains('\n') && server_.waitForReadyRead(10000))
        number += server_.readAllStandardOutput();
    if (!number.contains('\n')) {
        problem_ = "Xvfb gave no display number";
        return;
    }
    setenv("DISPLAY", (":" + number.trimmed()).constData(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    server_.waitForFinished(5000);
}
