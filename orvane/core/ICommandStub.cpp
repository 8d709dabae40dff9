/*
 * Looks up a command argument by name; `value` stays untouched when it is absent.
 */
#include "ICommandStub.h"

namespace Orvane {

bool ICommandStub::get(const std::string& key, std::string& value) const {
    auto it = args_.find(key);
    if (it == args_.end()) return false;
    value = it->second;
    return true;
}

}  // namespace Orvane
