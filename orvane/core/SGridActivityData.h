#pragma once
#include <string>

namespace Orvane {

// A record of how a grid came to be or is to be changed, kept on the grid and listed in the
// application.
class SGridActivityData {
  public:
    explicit SGridActivityData(std::string name) : name_(std::move(name)) {}
    virtual ~SGridActivityData() = default;

    const std::string& name() const { return name_; }
    virtual std::string kind() const = 0;
    // One line per modification, for the application's object list.
    virtual std::string description() const = 0;

  private:
    std::string name_;
};

}  // namespace Orvane
