/*
 * Runs two test classes in one process under a QCoreApplication, which cannot host widgets.
 */
#include <QCoreApplication>

#include "RunTests.h"
#include "TestBatchMode.h"
#include "TestCommandRunner.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return Durvex::Test::run_tests<TestCommandRunner, TestBatchMode>(argc, argv);
}
