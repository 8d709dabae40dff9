/*
 * Adds up the results of the verb test suites into one process exit code.
 */
#include <QCoreApplication>

#include "VerbTests.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failures = 0;
    // A nonzero result does not stop the later suites.
    for (auto run : {runUpscaleVerbsTest, runUpscalingQcVerbTest, runUpscaleProgressTest,
                     runCellCorrespondenceTest, runFlowUnitAnalysisVerbTest, runPoreVolumeTest,
                     runSimulationQcVerbTest, runTransmissibilityTest})
        failures += run(argc, argv);
    return failures;
}
