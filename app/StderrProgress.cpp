#include "StderrProgress.h"

#include <csignal>
#include <cstdio>

#include "PercentageJobTracer.h"

namespace OrvaneApp {

namespace {
using Handler = void (*)(int);
Handler g_previous = SIG_DFL;

extern "C" void stop_on_interrupt(int) {
    Orvane::PercentageJobTracer::request_stop_all();
}
}  // namespace

StderrProgress::StderrProgress() : previous_(Orvane::PercentageJobTracer::listener()) {
    Orvane::PercentageJobTracer::set_listener(this);
    g_previous = std::signal(SIGINT, stop_on_interrupt);
}

StderrProgress::~StderrProgress() {
    std::signal(SIGINT, g_previous);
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
