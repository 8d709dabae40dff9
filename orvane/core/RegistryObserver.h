#pragma once
#include <string>

namespace Orvane {

class GObj;

// Told when objects enter or leave the registry, or change (the application's object list).
class RegistryObserver {
  public:
    virtual ~RegistryObserver() = default;
    virtual void object_added(GObj* object) = 0;
    virtual void object_removed(const std::string& name) = 0;
    virtual void object_changed(GObj* object) = 0;
};

}  // namespace Orvane
