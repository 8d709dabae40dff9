#pragma once
#include <string>

namespace Orvane {

// Shows a help topic (the application's help viewer).
class HelpListener {
  public:
    virtual ~HelpListener() = default;
    virtual void show_topic(const std::string& topic) = 0;
};

}  // namespace Orvane
