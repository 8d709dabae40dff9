/*
 * Keeps distinct, unowned observer pointers and calls them when the component changes or is
 * destroyed.
 */
#include "Component.h"

#include <algorithm>

namespace Orvane {

Component::~Component() {
    const auto observers = observers_;
    observers_.clear();
    for (ComponentObserver* o : observers) o->disconnect(this);
}

void Component::attach(ComponentObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Component::detach(ComponentObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Component::notify_update() {
    // Updates may attach or detach observers, so the loop runs over a copy: one detached meanwhile
    // is skipped, one attached waits for the next call.
    const auto observers = observers_;
    for (ComponentObserver* o : observers)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->update(this);
}

}  // namespace Orvane
