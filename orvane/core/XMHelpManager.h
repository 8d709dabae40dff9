#pragma once
#include <string>
#include <vector>

#include "HelpListener.h"

namespace Orvane {

// The host's help viewer: records every topic asked for and hands it to the viewer.
class XMHelpManager {
  public:
    static XMHelpManager* instance();
    void show(const std::string& topic);
    const std::vector<std::string>& topics() const { return topics_; }
    void clear() { topics_.clear(); }
    void set_listener(HelpListener* listener) { listener_ = listener; }

  private:
    std::vector<std::string> topics_;
    HelpListener* listener_ = nullptr;
};

}  // namespace Orvane
