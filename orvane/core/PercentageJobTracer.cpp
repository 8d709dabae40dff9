/*
 * Counts the steps of nested jobs, passes throttled progress to one listener and carries stop
 * requests back to the working code. Each report remembers the one it replaced as current, so
 * reports form a stack. Other threads may add steps, but progress advances reach the listener only
 * from the thread that started the report. A stop comes from the listener, from the report itself
 * or from the global flag, and reaches the code as a false return or a JobCancelled exception.
 */
#include "PercentageJobTracer.h"

#include <algorithm>
#include <csignal>

#include "JobCancelled.h"
#include "KeepLast.h"

namespace Orvane {

namespace {
ProgressListener* g_listener = nullptr;
std::vector<std::string> g_titles;
size_t g_titles_dropped = 0;
std::atomic<PercentageJobTracer*> g_current{nullptr};
volatile std::sig_atomic_t g_stop_all = 0;
// The listener's scale: a report of any length moves in at most this many steps.
constexpr std::int64_t listener_steps = 1000;
constexpr auto report_interval = std::chrono::milliseconds(100);

std::string with_separators(std::int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n), text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 37400 the comma falls at i = 2, where three digits remain: 37,400.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return n < 0 ? "-" + text : text;
}

int listener_step(std::int64_t done, std::int64_t steps) {
    if (steps <= listener_steps) return int(std::clamp<std::int64_t>(done, 0, steps));
    // 1240 of 37400 steps give 33.16, so step 33 of 1000.
    return int(double(std::clamp<std::int64_t>(done, 0, steps)) / double(steps) *
               double(listener_steps));
}
}  // namespace

PercentageJobTracer::PercentageJobTracer(const std::string& title, std::int64_t steps,
                                         const std::string& unit)
    : title_(title),
      unit_(unit),
      steps_(std::max<std::int64_t>(steps, 0)),
      owner_(std::this_thread::get_id()),
      outer_(g_current.exchange(this)),
      reported_at_(std::chrono::steady_clock::now()) {
    g_titles.push_back(title);
    keep_last(g_titles, max_titles, g_titles_dropped);
    if (g_listener) g_listener->progress_started(title, int(std::min(steps_, listener_steps)));
}

PercentageJobTracer::~PercentageJobTracer() {
    // Reports must end in the reverse order of starting, or the current pointer could lead to a
    // destroyed report.
    g_current = outer_;
    // Steps done on other threads since the last report: the listener sees where the job ended.
    if (g_listener && !stop_requested() && std::this_thread::get_id() == owner_ &&
        listener_step(done_, steps_) != reported_step_)
        g_listener->progress_advanced(listener_step(done_, steps_), label());
    if (g_listener) g_listener->progress_finished();
}

bool PercentageJobTracer::set_progress(std::int64_t step) {
    done_ = step;
    report();
    return !stop_requested();
}

bool PercentageJobTracer::advance(std::int64_t steps) {
    done_ += steps;
    report();
    return !stop_requested();
}

bool PercentageJobTracer::stop_requested() const {
    return stopped_ || g_stop_all;
}

void PercentageJobTracer::throw_if_stopped() const {
    if (stop_requested()) throw JobCancelled();
}

std::string PercentageJobTracer::label() const {
    if (unit_.empty()) return title_;
    return title_ + ": " + with_separators(std::min(done_.load(), steps_)) + " of " +
           with_separators(steps_) + " " + unit_;
}

void PercentageJobTracer::report() {
    // Steps added by other threads show up when the owner's thread next reports.
    if (!g_listener || std::this_thread::get_id() != owner_) return;
    const int step = listener_step(done_, steps_);
    const auto now = std::chrono::steady_clock::now();
    // Skipped only when the step is unchanged and the interval has not passed; reported_step_
    // starts at -1, so the first call gets through.
    if (step == reported_step_ && now - reported_at_ < report_interval) return;
    reported_step_ = step;
    reported_at_ = now;
    // The stop sticks: nothing resets stopped_ during the life of the report.
    if (!g_listener->progress_advanced(step, label())) stopped_ = true;
}

PercentageJobTracer* PercentageJobTracer::current() {
    return g_current;
}

void PercentageJobTracer::advance_current(std::int64_t steps) {
    // Adds to the count directly, so that reporting and the throw happen once, in check_current().
    if (PercentageJobTracer* job = g_current) job->done_ += steps;
    check_current();
}

void PercentageJobTracer::check_current() {
    if (PercentageJobTracer* job = g_current) {
        job->report();
        job->throw_if_stopped();
    } else if (g_stop_all) {
        // A global stop unwinds even code that runs without a report.
        throw JobCancelled();
    }
}

void PercentageJobTracer::request_stop_all() {
    // Only stores to a volatile sig_atomic_t, which a signal handler is allowed to do.
    g_stop_all = 1;
}
void PercentageJobTracer::clear_stop_all() {
    g_stop_all = 0;
}
bool PercentageJobTracer::stop_all_requested() {
    return g_stop_all != 0;
}

void PercentageJobTracer::set_listener(ProgressListener* listener) {
    g_listener = listener;
}
ProgressListener* PercentageJobTracer::listener() {
    return g_listener;
}
const std::vector<std::string>& PercentageJobTracer::titles() {
    return g_titles;
}
size_t PercentageJobTracer::titles_dropped() {
    return g_titles_dropped;
}
void PercentageJobTracer::clear_titles() {
    g_titles.clear();
    g_titles_dropped = 0;
}

}  // namespace Orvane
