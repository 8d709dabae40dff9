/*
 * Runs each kernel test suite in turn and returns the sum of their results, zero when none failed.
 */
#include <QCoreApplication>

#include "KernelTests.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failures = 0;
    for (auto run : {runAveragesTest, runLayerStatisticsTest, runFlowUnitGroupingTest,
                     runFlowPlotsTest, runPermeabilityTest, runWeightedQuantileTest})
        failures += run(argc, argv);
    return failures;
}
