/*
 * Runs five GUI test classes in one process and returns their result as exit code. QApplication
 * comes first because widgets need it.
 */
#include <QApplication>

#include "RunTests.h"
#include "TestDownscaleDialog.h"
#include "TestResizeChain.h"
#include "TestResizeLayout.h"
#include "TestResizeWindowImage.h"
#include "TestUpscaleDialog.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return Durvex::Test::run_tests<TestUpscaleDialog, TestDownscaleDialog, TestResizeChain,
                                   TestResizeWindowImage, TestResizeLayout>(argc, argv);
}
