#pragma once
#include <string>

namespace Orvane {

// Told of each command text once it has run, whether every command in it succeeded; texts that
// a running command sends for its own steps are part of it and not told apart.
class CommandListener {
  public:
    virtual ~CommandListener() = default;
    virtual void command_run(const std::string& text, bool ok) = 0;
};

}  // namespace Orvane
