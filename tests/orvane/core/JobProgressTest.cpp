/*
 * Checks how a job reports progress to a listener and how a cancel or a stop request ends the
 * commands that run under it. A small verb advances a job ten times and then adds a grid, so the
 * presence of the grid tells whether the verb ran to its end. The listener has to exist before the
 * job starts, and the last report comes when the job goes out of scope.
 */
#include "JobProgressTest.h"

#include <QtTest>
#include <thread>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "HostFixture.h"
#include "JobCancelled.h"
#include "Logger.h"
#include "PercentageJobTracer.h"
#include "ScriptedProgress.h"
#include "TestGrids.h"

using Orvane::PercentageJobTracer;

namespace {

// A verb that works through `steps` blocks as the grid verbs do (the result is built aside and
// registered last) and then adds a grid named after its "name" option.
bool counting_verb(const Orvane::Command& command) {
    const int steps = 10;
    PercentageJobTracer job("Counting", steps, "blocks");
    // The loop checks no result, so on a cancel advance_current() itself has to leave the verb, by
    // an exception. That must happen even on the tenth step, or the grid would still be made.
    for (int b = 0; b < steps; ++b) PercentageJobTracer::advance_current(1);
    Durvex::Test::make_grid(command.args.at(1), 1, 1, 1);
    return true;
}

}  // namespace

void JobProgressTest::init() {
    Durvex::Test::reset_host();
    Orvane::CommandLib::instance()->register_verb("test_counting", counting_verb);
}

// A stop request outlives the job and the test that made it. It is cleared here too because a
// failed check returns early, and later tests would then find their jobs cancelled.
void JobProgressTest::cleanup() {
    PercentageJobTracer::clear_stop_all();
}

void JobProgressTest::label_counts_steps_with_separators() {
    Durvex::Test::ScriptedProgress progress;
    {
        // The inner scope ends the job, so that its closing report is in before the checks below.
        PercentageJobTracer job("Upscaling permeability onto Coarse", 37400, "coarse cells");
        QVERIFY(job.set_progress(1240));
        QCOMPARE(job.label(),
                 std::string("Upscaling permeability onto Coarse: 1,240 of 37,400 coarse cells"));
        // 36,160 single advances must not mean as many calls: 37,400 cells on a scale of 1000 make
        // about 37 cells for each reported step.
        for (int c = 1240; c < 37400; ++c) job.advance();
    }
    QCOMPARE(progress.reports().size(), size_t(1));
    const auto& report = progress.reports()[0];
    // A long report reaches the listener on a scale of at most a thousand steps, once per step.
    QCOMPARE(report.steps, 1000);
    QVERIFY(report.advances.size() <= 1001);
    QCOMPARE(report.advances.back(), 1000);
    QCOMPARE(report.labels.back(),
             std::string("Upscaling permeability onto Coarse: 37,400 of 37,400 coarse cells"));
    QVERIFY(std::is_sorted(report.advances.begin(), report.advances.end()));
}

void JobProgressTest::cancel_stops_the_command_and_changes_nothing_data() {
    QTest::addColumn<int>("cancel_at");
    QTest::newRow("first block") << 1;
    QTest::newRow("middle") << 5;
    // All ten blocks are counted by then, yet the grid must still not appear.
    QTest::newRow("last block") << 10;
}

void JobProgressTest::cancel_stops_the_command_and_changes_nothing() {
    QFETCH(int, cancel_at);
    Durvex::Test::ScriptedProgress progress(cancel_at);
    const bool ok = Orvane::CommandExecuterAction::execute(
        "orvane test_counting name First; orvane test_counting name Second");
    QVERIFY(!ok);
    QVERIFY(progress.cancelled());
    QVERIFY(!Orvane::DarezerLib::instance()->exists("First"));
    QVERIFY(!Orvane::DarezerLib::instance()->exists("Second"));  // the rest of the text stops too
    const auto warnings = Durvex::Test::messages_at(Orvane::MessageLevel::Warning);
    QCOMPARE(warnings.size(), size_t(1));
    QVERIFY(warnings[0].find("cancelled") != std::string::npos);
    // The job has to be taken off as the verb is left, or the next command would find a stale one.
    QCOMPARE(PercentageJobTracer::current(), nullptr);
}

void JobProgressTest::uncancelled_command_reports_every_block() {
    Durvex::Test::ScriptedProgress progress;
    QVERIFY(Orvane::CommandExecuterAction::execute("orvane test_counting name Done"));
    QVERIFY(Orvane::DarezerLib::instance()->exists("Done"));
    QCOMPARE(progress.reports().size(), size_t(1));
    QCOMPARE(progress.reports()[0].title, std::string("Counting"));
    // Ten steps are below the limit of a thousand, so they are reported one by one and unscaled.
    QCOMPARE(progress.reports()[0].advances, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

void JobProgressTest::workers_advance_without_calling_the_listener() {
    // Notes whether a call comes from a thread other than the one that created the listener, then
    // records it as usual.
    struct OwnerCheck : Durvex::Test::ScriptedProgress {
        std::thread::id owner = std::this_thread::get_id();
        bool foreign_call = false;
        bool progress_advanced(int step, const std::string& label) override {
            if (std::this_thread::get_id() != owner) foreign_call = true;
            return ScriptedProgress::progress_advanced(step, label);
        }
    } listener;
    {
        PercentageJobTracer job("Parallel", 4000);
        std::vector<std::thread> workers;
        for (int w = 0; w < 4; ++w)
            workers.emplace_back([] {
                // The lambda captures nothing: the workers reach the job through the shared
                // current one, which must therefore be visible from other threads.
                for (int i = 0; i < 1000; ++i) PercentageJobTracer::advance_current(1);
            });
        for (auto& w : workers) w.join();
        // Four workers with 1000 advances each must give exactly 4000, so no count may be lost
        // between threads. The listener has heard nothing yet.
        QCOMPARE(job.done(), std::int64_t(4000));
        QVERIFY(listener.reports()[0].advances.empty());
    }
    QVERIFY(!listener.foreign_call);
    // The end of the report tells where the workers left it.
    QCOMPARE(listener.reports()[0].advances, std::vector<int>{1000});
}

void JobProgressTest::stop_all_cancels_running_and_later_jobs() {
    // No job is running at this point, and the request still makes check_current() throw. It holds
    // for commands started later, until it is cleared.
    PercentageJobTracer::request_stop_all();
    QVERIFY_THROWS_EXCEPTION(Orvane::JobCancelled, PercentageJobTracer::check_current());
    QVERIFY(!Orvane::CommandExecuterAction::execute("orvane test_counting name Interrupted"));
    QVERIFY(!Orvane::DarezerLib::instance()->exists("Interrupted"));
    PercentageJobTracer::clear_stop_all();
    QVERIFY(Orvane::CommandExecuterAction::execute("orvane test_counting name Resumed"));
}
