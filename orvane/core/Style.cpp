/*
 * Stores a style's attributes and relays its changes to observers. Setting an attribute tells no
 * one by itself: callers make their changes and then call update() once.
 */
#include "Style.h"

#include <algorithm>

#include "ColormapLib.h"

namespace Orvane {

Style::Style(std::string name)
    : name_(std::move(name)), colormap_(*ColormapLib::instance()->find("rainbow")) {}

Style::~Style() {
    // The list is copied and emptied first, so an observer that removes itself in style_deleted
    // does not disturb the loop.
    const auto observers = observers_;
    observers_.clear();
    for (StyleObserver* o : observers) o->style_deleted(this);
}

bool Style::find_attribute(const std::string& key, std::string& value) const {
    auto it = attributes_.find(key);
    if (it == attributes_.end()) return false;
    value = it->second;
    return true;
}

std::string Style::attribute(const std::string& key) const {
    std::string value;
    // A missing key leaves the value empty; find_attribute can tell that from a stored empty text.
    find_attribute(key, value);
    return value;
}

void Style::set_attribute(const std::string& key, const std::string& value) {
    attributes_[key] = value;
}

void Style::update() {
    // Observers added during the walk wait for the next update, and those removed are skipped.
    const auto observers = observers_;
    for (StyleObserver* o : observers)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
            o->style_updated(this);
}

void Style::add_observer(StyleObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Style::remove_observer(StyleObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace Orvane
