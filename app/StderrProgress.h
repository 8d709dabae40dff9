#pragma once
#include <string>
#include <vector>

#include "ProgressListener.h"

namespace OrvaneApp {

// Progress without a window (batch and --command modes): one line on standard error per tenth
// of a report, and Ctrl-C asks the running command to stop. Stands in for the host's listener
// while it lives.
class StderrProgress : public Orvane::ProgressListener {
  public:
    StderrProgress();
    ~StderrProgress() override;
    StderrProgress(const StderrProgress&) = delete;
    StderrProgress& operator=(const StderrProgress&) = delete;

    void progress_started(const std::string& title, int steps) override;
    bool progress_advanced(int step, const std::string& label) override;
    void progress_finished() override;

  private:
    struct Report {
        int steps = 0;
        int printed_tenth = 0;
    };
    std::vector<Report> reports_;  // innermost last
    Orvane::ProgressListener* previous_;
};

}  // namespace OrvaneApp
