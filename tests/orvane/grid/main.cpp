#include <QCoreApplication>
#include <QTest>

#include "TestGrdeclReader.h"
#include "TestGrdeclWriter.h"
#include "TestZonationReader.h"

// One executable for the folder; each class is a test case of its own.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failed = 0;
    {
        TestGrdeclReader t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        TestGrdeclWriter t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        TestZonationReader t;
        failed += QTest::qExec(&t, argc, argv);
    }
    return failed;
}
