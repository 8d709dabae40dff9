#pragma once
#include <exception>

namespace Orvane {

// Thrown at a safe point of a running command once its progress report was asked to stop. The
// command executer catches it: a verb builds its results aside and registers them last, so
// unwinding leaves the model exactly as it was.
class JobCancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "cancelled"; }
};

}  // namespace Orvane
