/*
 * Keeps the observer attached to at most one object, detaching from the old one before it moves or
 * is destroyed.
 */
#include "GObjObserver.h"

#include "GObj.h"

namespace Orvane {

GObjObserver::GObjObserver(GObj* object) {
    connect(object);
}

GObjObserver::~GObjObserver() {
    if (observed_) observed_->detach(this);
}

void GObjObserver::connect(Component* component) {
    if (observed_) observed_->detach(this);
    // Null, or a component that is not a GObj, leaves the observer connected to nothing.
    observed_ = dynamic_cast<GObj*>(component);
    if (observed_) observed_->attach(this);
}

void GObjObserver::disconnect(Component* component) {
    if (component == observed_) {
        if (observed_) observed_->detach(this);
        observed_ = nullptr;
    }
}

}  // namespace Orvane
