#pragma once
#include <QTest>

namespace Durvex::Test {

template <class T>
int run_one_test(int argc, char** argv) {
    T test;
    return QTest::qExec(&test, argc, argv);
}

// Runs several Qt Test classes as one executable (one executable per test folder); the
// result is the number of failed test functions of all of them.
template <class... Tests>
int run_tests(int argc, char** argv) {
    int failed = 0;
    ((failed += run_one_test<Tests>(argc, argv)), ...);  // in order
    return failed;
}

}  // namespace Durvex::Test
