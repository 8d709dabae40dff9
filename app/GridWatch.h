#pragma once
#include <functional>

#include "GObjObserver.h"

namespace OrvaneApp {

// Calls back when the watched object changes or goes away, for views that follow a grid
// besides the one they observe themselves.
class GridWatch : public Orvane::GObjObserver {
  public:
    std::function<void()> on_change, on_gone;

    void update(Orvane::Component*) override {
        if (on_change) on_change();
    }
    void disconnect(Orvane::Component* component) override {
        GObjObserver::disconnect(component);
        if (on_gone) on_gone();
    }
};

}  // namespace OrvaneApp
