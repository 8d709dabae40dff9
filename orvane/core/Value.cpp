/*
 * Keeps a value's observers and tells them of changes. The setters store before they notify, so a
 * callback that calls get() sees the new value; setting an equal value tells no one, which ends
 * the echo between a widget and its value.
 */
#include "Value.h"

#include <algorithm>

namespace Orvane {

Value::~Value() = default;

void Value::add_observer(ValueObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Value::remove_observer(ValueObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Value::notify() {
    // An observer may remove itself while being told: walk a copy.
    const auto observers = observers_;
    // An observer removed by an earlier callback is skipped, since it may already be gone.
    for (ValueObserver* o : observers)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
            o->value_changed(this);
}

void StringValue::set(const std::string& value) {
    if (value == value_) return;
    value_ = value;
    notify();
}

void IntValue::set(int value) {
    if (value == value_) return;
    value_ = value;
    notify();
}

}  // namespace Orvane
