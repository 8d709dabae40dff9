#pragma once
#include <string>

namespace Orvane {

// Shows progress reports (the application's progress dialog) and may ask them to stop.
class ProgressListener {
  public:
    virtual ~ProgressListener() = default;
    virtual void progress_started(const std::string& title, int steps) = 0;
    // Returns false when the user asked to stop.
    virtual bool progress_advanced(int step) = 0;
    virtual void progress_finished() = 0;
};

}  // namespace Orvane
