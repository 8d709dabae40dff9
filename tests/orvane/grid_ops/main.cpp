/*
 * Runs the ten test classes in one process, with a QCoreApplication alive throughout, and returns
 * the result of run_tests as exit code. A new class needs its header here and a place in the
 * template list.
 */
#include <QCoreApplication>

#include "RunTests.h"
#include "TestCellVolumes.h"
#include "TestCommandProgress.h"
#include "TestDeckExport.h"
#include "TestGridFiles.h"
#include "TestGridMemory.h"
#include "TestModelFiles.h"
#include "TestSGridMerge.h"
#include "TestSGridSubdivide.h"
#include "TestSimulatorFiles.h"
#include "TestSummaryReader.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return Durvex::Test::run_tests<TestSGridMerge, TestSGridSubdivide, TestGridFiles,
                                   TestGridMemory, TestCommandProgress, TestModelFiles,
                                   TestDeckExport, TestCellVolumes, TestSummaryReader,
                                   TestSimulatorFiles>(argc, argv);
}
