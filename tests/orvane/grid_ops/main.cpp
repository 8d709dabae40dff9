#include <QCoreApplication>

#include "TestGridFiles.h"
#include "TestSGridMerge.h"
#include "TestSGridSubdivide.h"
#include "RunTests.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return Durvex::Test::run_tests<TestSGridMerge, TestSGridSubdivide, TestGridFiles>(argc, argv);
}
