/*
 * Owns the properties, regions and activity records of a grid and finds them by name or position.
 * Properties and regions share one set of names: both add methods check the two lists before they
 * create anything. The raw pointers handed out stay owned by the grid and end with the object's
 * removal. Adding an activity sends the change notice itself, while adding or removing a property
 * or region leaves the call of changed() to the caller.
 */
#include "SGrid.h"

#include <algorithm>
#include <atomic>

#include "DarezerLib.h"
#include "Logger.h"
#include "Strings.h"

namespace Orvane {

std::uint64_t SGrid::new_serial() {
    // Atomic, so grids built on different threads still get distinct numbers; the first is 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

SGrid::SGrid(std::string name, SGridGeometry geometry)
    : GObj(std::move(name)), serial_(new_serial()), geometry_(std::move(geometry)) {
    cube_.nodes[0] = geometry_.ni() + 1;
    cube_.nodes[1] = geometry_.nj() + 1;
    cube_.nodes[2] = geometry_.nk() + 1;
}

SGrid::~SGrid() = default;

GridProperty* SGrid::property(int index) const {
    return index >= 0 && index < property_count() ? properties_[size_t(index)].get() : nullptr;
}

GridProperty* SGrid::find_property(const std::string& name) const {
    // An unknown name gives index -1, which property() turns into null.
    return property(property_index(name));
}

int SGrid::property_index(const std::string& name) const {
    for (size_t i = 0; i < properties_.size(); ++i)
        if (properties_[i]->name() == name) return int(i);
    return -1;
}

GridProperty* SGrid::add_property(const std::string& name, const std::string& class_name) {
    const std::string problem = token_problem(name);
    if (!problem.empty()) {
        Logger::error("The property name \"%1\" %2: a name must be one word\n", name, problem);
        return nullptr;
    }
    if (find_property(name) || find_region(name)) {
        Logger::error("%1 already has a property or region named %2\n", this->name(), name);
        return nullptr;
    }
    // The list holds pointers, so its growth leaves property addresses handed out earlier valid.
    properties_.push_back(std::make_unique<GridProperty>(name, class_name, cell_count()));
    return properties_.back().get();
}

bool SGrid::remove_property(const std::string& name) {
    const int index = property_index(name);
    if (index < 0) return false;
    // Destroys the property and moves later ones down: after removing index 1 of three, the former
    // index 2 is 1.
    properties_.erase(properties_.begin() + index);
    return true;
}

Region* SGrid::region(int index) const {
    return index >= 0 && index < region_count() ? regions_[size_t(index)].get() : nullptr;
}

Region* SGrid::find_region(const std::string& name) const {
    for (const auto& r : regions_)
        if (r->name() == name) return r.get();
    return nullptr;
}

Region* SGrid::add_region(const std::string& name) {
    const std::string problem = token_problem(name);
    if (!problem.empty()) {
        Logger::error("The region name \"%1\" %2: a name must be one word\n", name, problem);
        return nullptr;
    }
    // "everywhere" is reserved because names() puts it before the real regions for "regions_plus".
    if (find_region(name) || find_property(name) || name == "everywhere") {
        Logger::error("%1 already has a property or region named %2\n", this->name(), name);
        return nullptr;
    }
    regions_.push_back(std::make_unique<Region>(name, cell_count()));
    return regions_.back().get();
}

bool SGrid::remove_region(const std::string& name) {
    auto it = std::find_if(regions_.begin(), regions_.end(),
                           [&](const auto& r) { return r->name() == name; });
    if (it == regions_.end()) return false;
    regions_.erase(it);
    return true;
}

std::vector<std::string> SGrid::names(const std::string& kind) const {
    std::vector<std::string> result;
    if (kind == "properties" || kind == "properties1d") {
        for (const auto& p : properties_) result.push_back(p->name());
    } else if (kind == "regions" || kind == "regions_plus") {
        if (kind == "regions_plus") result.push_back("everywhere");
        for (const auto& r : regions_) result.push_back(r->name());
    }
    // An unknown kind gives an empty list, not an error.
    return result;
}

void SGrid::set_activity_model(std::unique_ptr<SGridActivityModel> model) {
    activity_model_ = std::move(model);
}

SGridActivityData* SGrid::add_activity(std::unique_ptr<SGridActivityData> activity) {
    // Null changes nothing and sends no notice.
    if (!activity) return nullptr;
    // A second record of the same name (the grid rebuilt under its old name) replaces the first.
    activities_.erase(std::remove_if(activities_.begin(), activities_.end(),
                                     [&](const auto& a) { return a->name() == activity->name(); }),
                      activities_.end());
    activities_.push_back(std::move(activity));
    // Taken from the list because the parameter is empty after the move.
    SGridActivityData* raw = activities_.back().get();
    // Sent last, so whoever is told finds the new record in place and the replaced one gone.
    changed();
    return raw;
}

SGridActivityData* SGrid::find_activity(const std::string& name) const {
    for (const auto& a : activities_)
        if (a->name() == name) return a.get();
    return nullptr;
}

std::vector<SGridActivityData*> SGrid::activities() const {
    std::vector<SGridActivityData*> result;
    for (const auto& a : activities_) result.push_back(a.get());
    return result;
}

void SGrid::changed() {
    DarezerLib::instance()->notify_changed(this);
}

}  // namespace Orvane
