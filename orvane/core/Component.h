#pragma once
#include <cstddef>
#include <vector>

#include "ComponentObserver.h"

namespace Orvane {

// Something observers can watch. A component going away disconnects every observer first.
class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    void attach(ComponentObserver* observer);
    void detach(ComponentObserver* observer);
    // Tells every observer that this component changed.
    void notify_update();
    size_t observer_count() const { return observers_.size(); }

  private:
    std::vector<ComponentObserver*> observers_;
};

}  // namespace Orvane
