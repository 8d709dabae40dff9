/*
 * Listens to the host's progress reports, files each advance under the innermost open report, and
 * from a chosen advance on answers that the work should stop.
 */
#include "ScriptedProgress.h"

#include <tbb/task_arena.h>

#include "PercentageJobTracer.h"

namespace Durvex::Test {

ScriptedProgress::ScriptedProgress(int cancel_at) : cancel_at_(cancel_at) {
    Orvane::PercentageJobTracer::set_listener(this);
}

ScriptedProgress::~ScriptedProgress() {
    Orvane::PercentageJobTracer::set_listener(nullptr);
}

void ScriptedProgress::progress_started(const std::string& title, int steps) {
    // An index stays valid when a nested report makes the vector reallocate; a pointer would not.
    open_.push_back(reports_.size());
    reports_.push_back({title, steps, {}, {}});
}

bool ScriptedProgress::progress_advanced(int step, const std::string& label) {
    if (!open_.empty()) {
        reports_[open_.back()].advances.push_back(step);
        reports_[open_.back()].labels.push_back(label);
    }
    // The count runs across all reports. With cancel_at 3, calls 1 and 2 return true and every
    // later one false, as the flag stays set. 0 never matches, since the count is already 1 at the
    // first test.
    if (++advances_ == cancel_at_) cancelled_ = true;
    return !cancelled_;
}

void ScriptedProgress::progress_finished() {
    if (!open_.empty()) open_.pop_back();
}

bool run_on_one_thread(const std::function<bool()>& work) {
    // The arena's single slot goes to the calling thread, so no worker can join.
    tbb::task_arena one(1);
    return one.execute(work);
}

}  // namespace Durvex::Test
