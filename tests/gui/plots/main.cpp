/*
 * Creates the QApplication before the widget tests, runs three test classes and returns the result
 * of run_tests as exit code.
 */
#include <QApplication>

#include "RunTests.h"
#include "TestChartExport.h"
#include "TestFlowUnitPlots.h"
#include "TestUpscalingQcWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return Durvex::Test::run_tests<TestChartExport, TestFlowUnitPlots, TestUpscalingQcWindow>(argc,
                                                                                              argv);
}
