/*
 * Answers whether a module is available by looking its name up in one shared set; unknown names
 * count as unavailable.
 */
#pragma once
#include <set>
#include <string>

namespace Orvane {

// Which host modules are loaded.
class PluginManager {
  public:
    static PluginManager* instance();
    bool is_available(const std::string& module) const { return modules_.count(module) != 0; }
    void set_available(const std::string& module, bool available);

  private:
    PluginManager();
    std::set<std::string> modules_;
};

}  // namespace Orvane
