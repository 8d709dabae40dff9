#pragma once
#include <memory>
#include <string>
#include <vector>

#include "GObj.h"
#include "RegistryObserver.h"

namespace Orvane {

class SGrid;

// The registry of the host's named objects. Names are unique across all objects and must be
// one token (no blank, ';', double quote or control character).
class DarezerLib {
  public:
    static DarezerLib* instance();

    // Null when absent, or when `type` is given and the object is of another type.
    GObj* find(const std::string& name, const std::string& type = {}) const;
    SGrid* find_sgrid(const std::string& name) const;
    bool exists(const std::string& name) const { return find(name) != nullptr; }

    // Takes the object; refuses (error message, object deleted, null returned) a name that is
    // in use or not one token.
    template <class T>
    T* add(std::unique_ptr<T> object) {
        T* raw = object.get();
        return add_object(std::unique_ptr<GObj>(object.release())) ? raw : nullptr;
    }
    // Checks a name for a new object; logs the problem at error level when `report` is set.
    bool name_is_free_and_valid(const std::string& name, bool report) const;

    // Gives the object `from` the name `to`; false, with an error message, when `from` is absent
    // or `to` is in use or not one token.
    bool rename(const std::string& from, const std::string& to);
    // Deletes the object (its observers are disconnected). False when absent.
    bool remove(const std::string& name);
    void clear();

    std::vector<std::string> names(const std::string& type = {}) const;
    std::vector<GObj*> objects(const std::string& type = {}) const;

    void add_observer(RegistryObserver* observer);
    void remove_observer(RegistryObserver* observer);
    // Tells the registry observers (the application) that an object changed.
    void notify_changed(GObj* object);

  private:
    DarezerLib() = default;
    bool add_object(std::unique_ptr<GObj> object);

    std::vector<std::unique_ptr<GObj>> objects_;
    std::vector<RegistryObserver*> observers_;
};

}  // namespace Orvane
