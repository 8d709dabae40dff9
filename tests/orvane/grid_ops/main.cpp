#include <QCoreApplication>
#include <QTest>

#include "TestGridFiles.h"
#include "TestSGridMerge.h"
#include "TestSGridSubdivide.h"

// One executable for the folder; each class is a test case of its own.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failed = 0;
    {
        TestSGridMerge t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        TestSGridSubdivide t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        TestGridFiles t;
        failed += QTest::qExec(&t, argc, argv);
    }
    return failed;
}
