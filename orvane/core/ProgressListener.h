#pragma once
#include <string>

namespace Orvane {

// Shows progress reports (the application's progress dialog, or lines on standard error) and may
// ask them to stop. Called only on the thread that started the report.
class ProgressListener {
  public:
    virtual ~ProgressListener() = default;
    virtual void progress_started(const std::string& title, int steps) = 0;
    // `label` says where the job stands ("Reading model.grdecl: 1,240 of 37,400 values").
    // Returns false when the user asked to stop.
    virtual bool progress_advanced(int step, const std::string& label) = 0;
    virtual void progress_finished() = 0;
};

}  // namespace Orvane
