#include "PercentageJobTracer.h"

namespace Orvane {

namespace {
ProgressListener* g_listener = nullptr;
std::vector<std::string> g_titles;
}  // namespace

PercentageJobTracer::PercentageJobTracer(const std::string& title, int steps) {
    g_titles.push_back(title);
    if (g_listener) g_listener->progress_started(title, steps);
}

PercentageJobTracer::~PercentageJobTracer() {
    if (g_listener) g_listener->progress_finished();
}

bool PercentageJobTracer::set_progress(int step) {
    if (g_listener && !g_listener->progress_advanced(step)) stopped_ = true;
    return !stopped_;
}

void PercentageJobTracer::set_listener(ProgressListener* listener) {
    g_listener = listener;
}
const std::vector<std::string>& PercentageJobTracer::titles() {
    return g_titles;
}
void PercentageJobTracer::clear_titles() {
    g_titles.clear();
}

}  // namespace Orvane
