#include <QApplication>

#include "RunTests.h"
#include "TestChartExport.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return Durvex::Test::run_tests<TestChartExport>(argc, argv);
}
