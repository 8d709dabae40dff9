#include <QApplication>

#include "RunTests.h"
#include "TestGridSurface.h"
#include "TestGridView3D.h"
#include "XvfbDisplay.h"

int main(int argc, char** argv) {
    // Before the application, which connects to the display as it starts.
    XvfbDisplay display;
    if (!display.problem().isEmpty()) qFatal("%s", qPrintable(display.problem()));
    QApplication app(argc, argv);
    return Durvex::Test::run_tests<TestGridSurface, TestGridView3D>(argc, argv);
}
