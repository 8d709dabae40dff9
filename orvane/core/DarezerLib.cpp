/*
 * Owns the host's objects in one list, in the order they were added, and reports additions,
 * removals, renames and changes to the registry observers. Adding and renaming both go through
 * name_is_free_and_valid, which keeps names unique, so a lookup can stop at the first match.
 * Notifications loop over a copy of the observer list, so that a callback which registers or
 * unregisters an observer does not invalidate the loop.
 */
#include "DarezerLib.h"

#include <algorithm>

#include "Logger.h"
#include "SGrid.h"
#include "Strings.h"

namespace Orvane {

DarezerLib* DarezerLib::instance() {
    static DarezerLib lib;
    return &lib;
}

GObj* DarezerLib::find(const std::string& name, const std::string& type) const {
    // The search ends at the first object with this name: if its type is not the one asked for,
    // the result is null, as no other object can bear the name.
    for (const auto& o : objects_)
        if (o->name() == name) return (type.empty() || o->type_name() == type) ? o.get() : nullptr;
    return nullptr;
}

SGrid* DarezerLib::find_sgrid(const std::string& name) const {
    // The object must report SGrid's type name and also pass the cast; otherwise the result is
    // null.
    return dynamic_cast<SGrid*>(find(name, SGrid::type_name_static()));
}

bool DarezerLib::name_is_free_and_valid(const std::string& name, bool report) const {
    const std::string problem = token_problem(name);
    if (!problem.empty()) {
        if (report)
            Logger::error("The object name \"%1\" %2: a name must be one word\n", name, problem);
        return false;
    }
    // Names are compared across all types, so a grid cannot take the name of any other object.
    // Renaming an object to its present name is refused here too.
    if (exists(name)) {
        if (report) Logger::error("An object named %1 already exists\n", name);
        return false;
    }
    return true;
}

bool DarezerLib::add_object(std::unique_ptr<GObj> object) {
    // A null object is refused without a message; a bad name is logged. On refusal the object is
    // deleted when `object` goes out of scope.
    if (!object || !name_is_free_and_valid(object->name(), true)) return false;
    GObj* raw = object.get();
    objects_.push_back(std::move(object));
    const auto observers = observers_;
    for (RegistryObserver* o : observers) o->object_added(raw);
    return true;
}

bool DarezerLib::remove(const std::string& name) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const auto& o) { return o->name() == name; });
    if (it == objects_.end()) return false;
    // The object leaves the list before it is destroyed, so code called from its destructor no
    // longer finds it in the registry.
    std::unique_ptr<GObj> doomed = std::move(*it);
    objects_.erase(it);
    doomed.reset();
    const auto observers = observers_;
    for (RegistryObserver* o : observers) o->object_removed(name);
    return true;
}

bool DarezerLib::rename(const std::string& from, const std::string& to) {
    GObj* object = find(from);
    if (!object) {
        Logger::error("rename object: no object named %1\n", from);
        return false;
    }
    if (!name_is_free_and_valid(to, true)) return false;
    object->name_ = to;
    const auto observers = observers_;
    // Observers see a rename as a removal followed by an addition of the same object, which
    // already has its new name in both calls.
    for (RegistryObserver* o : observers) o->object_removed(from);
    for (RegistryObserver* o : observers) o->object_added(object);
    return true;
}

void DarezerLib::clear() {
    while (!objects_.empty()) remove(objects_.back()->name());
}

std::vector<std::string> DarezerLib::names(const std::string& type) const {
    std::vector<std::string> result;
    for (const auto& o : objects_)
        if (type.empty() || o->type_name() == type) result.push_back(o->name());
    return result;
}

std::vector<GObj*> DarezerLib::objects(const std::string& type) const {
    std::vector<GObj*> result;
    for (const auto& o : objects_)
        if (type.empty() || o->type_name() == type) result.push_back(o.get());
    return result;
}

void DarezerLib::add_observer(RegistryObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void DarezerLib::remove_observer(RegistryObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void DarezerLib::notify_changed(GObj* object) {
    // The object's own observers are told before the registry's. With a null object only the
    // registry observers are called, and they receive the null.
    if (object) object->notify_update();
    const auto observers = observers_;
    for (RegistryObserver* o : observers) o->object_changed(object);
}

}  // namespace Orvane
