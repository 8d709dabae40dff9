#include <QApplication>
#include <QTest>

#include "TestFlowUnitDialog.h"
#include "TestFlowUnitExport.h"
#include "TestFlowUnitLayers.h"
#include "TestFlowUnitPanels.h"
#include "TestFlowUnitTable.h"
#include "TestFlowUnitWindowImage.h"

// One executable for the folder; each class is a test case of its own.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    {
        TestFlowUnitLayers t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        TestFlowUnitPanels t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        TestFlowUnitTable t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        TestFlowUnitDialog t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        TestFlowUnitExport t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        TestFlowUnitWindowImage t;
        failed += QTest::qExec(&t, argc, argv);
    }
    return failed;
}
