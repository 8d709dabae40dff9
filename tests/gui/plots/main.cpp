#include <QApplication>

#include "RunTests.h"
#include "TestChartExport.h"
#include "TestUpscalingQcWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return Durvex::Test::run_tests<TestChartExport, TestUpscalingQcWindow>(argc, argv);
}
