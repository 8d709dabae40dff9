#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "ProgressListener.h"

namespace Orvane {

// A progress report over a number of steps; ends when destroyed.
//
// The innermost report alive is the running command's job: code below a verb reaches it through
// current() to advance it and to stop at a safe point when the user cancelled, from any thread
// (once per block of work, not per cell). The listener hears of a report only on the thread that
// started it, at most once per thousandth of the steps or every tenth of a second, so reporting
// costs nothing measurable in a loop.
class PercentageJobTracer {
  public:
    // `unit` names what the steps count ("coarse cells"); with a unit the label reads
    // "<title>: 1,240 of 37,400 <unit>".
    PercentageJobTracer(const std::string& title, std::int64_t steps, const std::string& unit = "");
    ~PercentageJobTracer();
    PercentageJobTracer(const PercentageJobTracer&) = delete;
    PercentageJobTracer& operator=(const PercentageJobTracer&) = delete;

    // Reports that `step` steps are done; false once a stop was requested.
    bool set_progress(std::int64_t step);
    // Adds `steps` to the steps done; false once a stop was requested.
    bool advance(std::int64_t steps = 1);
    bool stop_requested() const;
    void request_stop() { stopped_ = true; }
    // Throws JobCancelled once a stop was requested.
    void throw_if_stopped() const;

    const std::string& title() const { return title_; }
    std::int64_t steps() const { return steps_; }
    std::int64_t done() const { return done_; }
    // "<title>: <done> of <steps> <unit>", or the title alone without a unit.
    std::string label() const;

    // The innermost report alive, or null.
    static PercentageJobTracer* current();
    // Advance the current report, or throw JobCancelled when it was asked to stop; both do
    // nothing without a report.
    static void advance_current(std::int64_t steps);
    static void check_current();

    // Asks every report, running or started later, to stop, until cleared (Ctrl-C in batch
    // mode). Safe to call from a signal handler.
    static void request_stop_all();
    static void clear_stop_all();
    static bool stop_all_requested();

    static void set_listener(ProgressListener* listener);
    static ProgressListener* listener();
    // Titles of the reports started, in order (for tests and the message window): the last
    // max_titles, and at most a quarter more; titles_dropped() counts the older ones.
    static constexpr size_t max_titles = 10000;
    static const std::vector<std::string>& titles();
    static size_t titles_dropped();
    static void clear_titles();

  private:
    void report();

    std::string title_, unit_;
    std::int64_t steps_;
    std::atomic<std::int64_t> done_{0};
    std::atomic<bool> stopped_{false};
    std::thread::id owner_;
    PercentageJobTracer* outer_;
    int reported_step_ = -1;
    std::chrono::steady_clock::time_point reported_at_;
};

}  // namespace Orvane
