/*
 * Runs the three grid test classes in one program, with the application object made first and the
 * result as exit code.
 */
#include <QCoreApplication>

#include "RunTests.h"
#include "TestGrdeclReader.h"
#include "TestGrdeclWriter.h"
#include "TestZonationReader.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return Durvex::Test::run_tests<TestGrdeclReader, TestGrdeclWriter, TestZonationReader>(argc,
                                                                                           argv);
}
