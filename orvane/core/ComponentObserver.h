#pragma once

namespace Orvane {

class Component;

// Watches a Component: told when it changes (update) and when it goes away (disconnect).
class ComponentObserver {
  public:
    virtual ~ComponentObserver() = default;
    virtual void update(Component* component) = 0;
    virtual void disconnect(Component* component) = 0;
    virtual void connect(Component* component) = 0;
};

}  // namespace Orvane
