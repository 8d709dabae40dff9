#include "StderrProgress.h"

#include <csignal>
#include <cstdio>

#include "PercentageJobTracer.h"

namespace OrvaneApp {

namespace {
struct sigaction g_previous;

extern "C" void stop_on_interrupt(int) {
    Orvane::PercentageJobTracer::request_stop_all();
}
}  // namespace

StderrProgress::StderrProgress() : previous_(Orvane::PercentageJobTracer::listener()) {
    Orvane::PercentageJobTracer::set_listener(this);
    // Without SA_RESTART: a read waiting for input (a script on standard input) returns, so that
    // Ctrl-C ends the wait as well as the running command.
    struct sigaction action = {};
    action.sa_handler = stop_on_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &g_previous);
}

StderrProgress::~StderrProgress() {
    sigaction(SIGINT, &g_previous, nullptr);
    Orvane::PercentageJobTracer::set_listener(previous_);
    Orvane::PercentageJobTracer::clear_stop_all();
}

void StderrProgress::progress_started(const std::string&, int steps) {
    reports_.push_back({steps, 0});
}

bool StderrProgress::progress_advanced(int step, const std::string& label) {
    if (reports_.empty()) return true;
    Report& r = reports_.back();
    const int tenth = r.steps > 0 ? step * 10 / r.steps : 0;
    if (tenth > r.printed_tenth) {
        r.printed_tenth = tenth;
        std::fprintf(stderr, "%s (%d %%)\n", label.c_str(), step * 100 / r.steps);
    }
    return true;
}

void StderrProgress::progress_finished() {
    if (!reports_.empty()) reports_.pop_back();
}

}  // namespace OrvaneApp
