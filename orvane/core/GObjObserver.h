#pragma once
#include "ComponentObserver.h"

namespace Orvane {

class GObj;

// Observes one host object (or none). connect() moves the observer to another object;
// the object's destruction calls disconnect().
class GObjObserver : public ComponentObserver {
  public:
    explicit GObjObserver(GObj* object = nullptr);
    ~GObjObserver() override;

    GObj* observed() const { return observed_; }

    void connect(Component* component) override;
    void disconnect(Component* component) override;

  private:
    GObj* observed_ = nullptr;
};

}  // namespace Orvane
