#pragma once
#include <map>
#include <string>

namespace Orvane {

// The named arguments of the command that opened a dialog.
class ICommandStub {
  public:
    ICommandStub() = default;
    ICommandStub(std::initializer_list<std::pair<const std::string, std::string>> args)
        : args_(args) {}

    // True, with the text, when the argument is present.
    bool get(const std::string& key, std::string& value) const;
    void set(const std::string& key, const std::string& value) { args_[key] = value; }

  private:
    std::map<std::string, std::string> args_;
};

}  // namespace Orvane
