/*
 * Passes the six flow unit test classes to run_tests under one QApplication, which must exist
 * before the first widget, and returns its result as exit code.
 */
#include <QApplication>

#include "RunTests.h"
#include "TestFlowUnitDialog.h"
#include "TestFlowUnitExport.h"
#include "TestFlowUnitLayers.h"
#include "TestFlowUnitPanels.h"
#include "TestFlowUnitTable.h"
#include "TestFlowUnitWindowImage.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return Durvex::Test::run_tests<TestFlowUnitLayers, TestFlowUnitPanels, TestFlowUnitTable,
                                   TestFlowUnitDialog, TestFlowUnitExport, TestFlowUnitWindowImage>(
        argc, argv);
}
