#pragma once
#include <string>
#include <vector>

#include "ProgressListener.h"

namespace Orvane {

// A progress report over a number of steps; ends when destroyed.
class PercentageJobTracer {
  public:
    PercentageJobTracer(const std::string& title, int steps);
    ~PercentageJobTracer();
    PercentageJobTracer(const PercentageJobTracer&) = delete;
    PercentageJobTracer& operator=(const PercentageJobTracer&) = delete;

    // Reports step `step`; false once a stop was requested.
    bool set_progress(int step);
    bool stop_requested() const { return stopped_; }
    void request_stop() { stopped_ = true; }

    static void set_listener(ProgressListener* listener);
    // Titles of every report started, in order (for tests and the message window).
    static const std::vector<std::string>& titles();
    static void clear_titles();

  private:
    bool stopped_ = false;
};

}  // namespace Orvane
