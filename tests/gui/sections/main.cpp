#include <QApplication>
#include <QTest>

#include "TestCellSectionPick.h"
#include "TestSectionMergeDialog.h"
#include "TestSectionSubdivideDialog.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failures = 0;
    {
        TestSectionMergeDialog t;
        failures += QTest::qExec(&t, argc, argv);
    }
    {
        TestCellSectionPick t;
        failures += QTest::qExec(&t, argc, argv);
    }
    {
        TestSectionSubdivideDialog t;
        failures += QTest::qExec(&t, argc, argv);
    }
    return failures;
}
