#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ProgressListener.h"

namespace Durvex::Test {

// Records every progress report the host shows and answers "Cancel" at a chosen report, so a
// test can stop a command at a given point without timing anything. Installs itself as the
// host's listener for its lifetime.
class ScriptedProgress : public Orvane::ProgressListener {
  public:
    struct Report {
        std::string title;
        int steps = 0;
        std::vector<int> advances;
        std::vector<std::string> labels;
    };

    // Cancels at the `cancel_at`-th advance of all reports (1-based); 0 never cancels.
    explicit ScriptedProgress(int cancel_at = 0);
    ~ScriptedProgress() override;
    ScriptedProgress(const ScriptedProgress&) = delete;
    ScriptedProgress& operator=(const ScriptedProgress&) = delete;

    void progress_started(const std::string& title, int steps) override;
    bool progress_advanced(int step, const std::string& label) override;
    void progress_finished() override;

    const std::vector<Report>& reports() const { return reports_; }
    int advances() const { return advances_; }
    bool cancelled() const { return cancelled_; }

  private:
    std::vector<Report> reports_;
    std::vector<size_t> open_;  // indices of the reports not yet finished, innermost last
    int cancel_at_;
    int advances_ = 0;
    bool cancelled_ = false;
};

// Runs `work` with every parallel loop on the calling thread, so that each progress report reaches
// the listener, in the same order on every run.
bool run_on_one_thread(const std::function<bool()>& work);

}  // namespace Durvex::Test
