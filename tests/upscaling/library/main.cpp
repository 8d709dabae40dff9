/*
 * Runs the library's test classes in turn within one process and returns the sum of their
 * failures, so 0 means all passed.
 */
#include <QCoreApplication>

#include "LibraryTests.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failures = 0;
    for (auto run : {runFlowUnitStatsManagerTest, runCatalogueTest, runCellLocatorTest,
                     runStreamedUpscalerTest, runSGridCellMapperTest, runWeightedDistributionTest,
                     runLayerCapacitiesTest, runCoarseCellLatticeTest, runSimulationComparisonTest})
        failures += run(argc, argv);
    return failures;
}
