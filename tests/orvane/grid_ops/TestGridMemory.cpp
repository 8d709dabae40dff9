/*
 * Checks that grid commands too big for memory are refused with an error that gives the size, and
 * that the registry of objects stays as it was. The budget is lowered through MemoryBudget, whose
 * limit is shared by the whole process and has to be lifted again. A lower limit on the process
 * itself is tried in a forked child, so the parent keeps its own.
 */
#include "TestGridMemory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTest>
#include <fstream>
#include <new>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "GridOpsFixture.h"
#include "Logger.h"
#include "MemoryBudget.h"
#include "SGrid.h"
#include "SGridBuilder.h"

using namespace Orvane;
namespace fx = GridOpsFixture;

void TestGridMemory::init() {
    fx::reset();
}

void TestGridMemory::operations_refuse_what_memory_cannot_hold_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("problem");
    // Sections 0 to 2 and 3 to 5 make 2 layers, so 24 cells means 12 in a layer. In the next row 9
    // cuts turn layer 1 into 10; with the 5 others that is 15 layers, or 180 cells.
    QTest::newRow("merge") << "orvane sgrid_merge_multiple_sections name m sgrid g direction "
                              "\"vertical\" sections 0+2+3+5 copy_properties 1 "
                              "property_sections 0+3"
                           << "not enough memory for the grid m: 24 cells need about 0.0 GiB";
    QTest::newRow("subdivide") << "orvane sgrid_subdivide_multiple_sections name m sgrid g "
                                  "direction \"vertical\" sections 1+9+proportional+1"
                               << "not enough memory for the grid m: 180 cells need about";
    // The reader refuses before it takes room for the first array.
    QTest::newRow("import") << "orvane import_grdecl name m file \"DECK\""
                            << "deck.GRDECL:3: not enough memory for COORD: 24 values need about";
}

// With the budget lowered below what the operation needs, it is refused with the size it
// would have taken and nothing changes; with the budget lifted the same line works.
void TestGridMemory::operations_refuse_what_memory_cannot_hold() {
    QFETCH(QString, line);
    QFETCH(QString, problem);
    fx::sample("g");
    const QString deck = dir_.filePath("deck.GRDECL");
    QFile f(deck);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        "SPECGRID\n1 1 2 1 F /\nCOORD\n0 0 0 0 0 10 1 0 0 1 0 10 0 1 0 0 1 10 1 1 0 1 1 10 /\n"
        "ZCORN\n4*0 8*5 4*10 /\nPORO\n0.1 0.2 /\n");
    // Closing writes out what is still buffered, so the import finds the whole deck.
    f.close();
    const std::string text = line.replace("DECK", deck).toStdString();
    const std::vector<std::string> names = fx::registry_names();

    // Any of the operations needs more than this, while 0, set further down, means no limit. The
    // same text is run both times, so the budget alone decides the result.
    MemoryBudget::set_limit(1);
    QVERIFY(!fx::run(text));
    QVERIFY2(QString::fromStdString(fx::last_error()).contains(problem), fx::last_error().c_str());
    QCOMPARE(fx::registry_names(), names);

    MemoryBudget::set_limit(0);
    QVERIFY2(fx::run(text), fx::last_error().c_str());
    QVERIFY(DarezerLib::instance()->find_sgrid("m"));
}

void TestGridMemory::subdivide_limits_the_total_cells() {
    // 100 x 100 x 6 cells, each layer split into 10^4: 6 * 10^8 cells, whatever memory is free.
    SGridBuilder(100, 100, 6).add("g");
    std::string sections;
    // 9998 cuts make 9999 cells of each layer, so 6 layers become 59994. Times 100 x 100 that is
    // 599940000 cells, above the limit of 500000000. No budget is set here, so the refusal comes
    // from the cell count.
    for (int k = 0; k < 6; ++k)
        sections += (k ? "+" : "") + std::to_string(k) + "+9998+proportional+1";
    const std::vector<std::string> names = fx::registry_names();
    QVERIFY(
        !fx::run("orvane sgrid_subdivide_multiple_sections name m sgrid g direction "
                 "\"vertical\" sections " +
                 sections));
    QVERIFY2(QString::fromStdString(fx::last_error())
                 .contains("100 x 100 x 59994 cells, more than the 500000000 a grid may have"),
             fx::last_error().c_str());
    QCOMPARE(fx::registry_names(), names);
}

// The free memory is read from the process's limits: a child process lowers its own.
void TestGridMemory::budget_follows_the_address_space_limit() {
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        struct rlimit limit;
        getrlimit(RLIMIT_AS, &limit);
        // The first number in statm is the size of the address space in pages, hence the product
        // with the page size below.
        std::ifstream statm("/proc/self/statm");
        uint64_t pages = 0;
        statm >> pages;
        const uint64_t mapped = pages * uint64_t(sysconf(_SC_PAGESIZE));
        const uint64_t room = uint64_t(64) << 20;
        // Leaves 64 MiB above what is already mapped. Memory mapped after the reading makes the
        // rest smaller, so the check is for at most that much.
        limit.rlim_cur = rlim_t(mapped + room);
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        _exit(MemoryBudget::available() <= room ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // The parent still has more than 64 MiB, so the child's low figure came from its limit and not
    // from a full machine.
    QVERIFY(MemoryBudget::available() > (uint64_t(64) << 20));
}

void TestGridMemory::verb_out_of_memory_is_an_error_of_that_verb() {
    fx::sample("g");
    // The verb throws by itself, so the handling is tested without using up real memory.
    CommandLib::instance()->register_verb("test_exhaust",
                                          [](const Command&) -> bool { throw std::bad_alloc(); });
    const std::vector<std::string> names = fx::registry_names();
    QVERIFY(!fx::run("orvane test_exhaust"));
    QCOMPARE(
        fx::last_error(),
        std::string("test_exhaust: not enough memory for this command; nothing was changed\n"));
    QCOMPARE(fx::registry_names(), names);
    // The session goes on: the next command of the same text runs.
    QVERIFY(!fx::run("orvane test_exhaust; orvane on SGrid g export_grdecl file \"" +
                     dir_.filePath("g.GRDECL").toStdString() + "\""));
    // The text as a whole reports failure because of its first command, so the file is the proof
    // that the second one ran.
    QVERIFY(QFile::exists(dir_.filePath("g.GRDECL")));
}
