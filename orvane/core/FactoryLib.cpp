/*
 * Stores factories in a list searched from the front, so registration order decides which one wins
 * when several match. Paths are split and joined at '/' by the small helpers at the end, and
 * domain matching works on the text before the name.
 */
#include "FactoryLib.h"

#include <algorithm>

namespace Orvane {

FactoryLib* FactoryLib::instance() {
    static FactoryLib lib;
    return &lib;
}

void FactoryLib::add(const std::string& path, std::shared_ptr<Factory> factory) {
    for (auto& entry : factories_)
        if (entry.first == path) {
            // Replacing in place keeps the path's position in the listing.
            entry.second = std::move(factory);
            return;
        }
    factories_.emplace_back(path, std::move(factory));
}

std::vector<std::string> FactoryLib::names(const std::string& folder) const {
    std::vector<std::string> result;
    // Only direct children match: "a/b/c" is listed for folder "a/b" but not for "a".
    for (const auto& [path, factory] : factories_)
        if (PathName::dirname(path) == folder) result.push_back(path);
    return result;
}

Factory* FactoryLib::find(const std::string& path) const {
    for (const auto& [p, factory] : factories_)
        if (p == path) return factory.get();
    return nullptr;
}

Factory* FactoryLib::find_in_domain(const std::string& domain, const std::string& name) const {
    // The slash makes the prefix end at a whole component: domain "a" matches "a/x" and "a/b/x",
    // but not "ab/x".
    const std::string prefix = domain + "/";
    for (const auto& [path, factory] : factories_)
        if (path.compare(0, prefix.size(), prefix) == 0 && PathName::basename(path) == name)
            return factory.get();
    return nullptr;
}

void FactoryLib::remove_domain(const std::string& domain) {
    // A factory registered under exactly the domain's path, with nothing after it, stays.
    const std::string prefix = domain + "/";
    factories_.erase(std::remove_if(factories_.begin(), factories_.end(),
                                    [&](const auto& e) {
                                        return e.first.compare(0, prefix.size(), prefix) == 0;
                                    }),
                     factories_.end());
}

std::string NamingService::path(const std::string& domain, const std::string& sub_name) {
    // An empty sub-name gives the domain alone, without a trailing slash.
    return sub_name.empty() ? domain : domain + "/" + sub_name;
}

std::string PathName::basename(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "a/b/c" gives "c"; a path without a slash is its own basename, while its dirname is empty.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathName::dirname(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace Orvane
