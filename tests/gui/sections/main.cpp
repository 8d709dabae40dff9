/*
 * Runs four test classes in one process under a single QApplication, which Qt needs to exist
 * before any widget is created.
 */
#include <QApplication>

#include "RunTests.h"
#include "TestCellSectionPick.h"
#include "TestSectionLayout.h"
#include "TestSectionMergeDialog.h"
#include "TestSectionSubdivideDialog.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return Durvex::Test::run_tests<TestSectionMergeDialog, TestCellSectionPick,
                                   TestSectionSubdivideDialog, TestSectionLayout>(argc, argv);
}
