/*
 * Keeps the set of available modules in one shared instance; two start out available, and adding
 * or removing twice changes nothing.
 */
#include "PluginManager.h"

namespace Orvane {

PluginManager* PluginManager::instance() {
    static PluginManager manager;
    return &manager;
}

PluginManager::PluginManager() : modules_{"StratigraphicModeling", "ReservoirProduction"} {}

void PluginManager::set_available(const std::string& module, bool available) {
    if (available)
        modules_.insert(module);
    else
        modules_.erase(module);
}

}  // namespace Orvane
