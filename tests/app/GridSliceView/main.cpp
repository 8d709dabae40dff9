/*
 * Runs the slice view tests under the QApplication their widgets need.
 */
#include <QApplication>
#include <QTest>

#include "TestGridSliceView.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestGridSliceView t;
    return QTest::qExec(&t, argc, argv);
}
