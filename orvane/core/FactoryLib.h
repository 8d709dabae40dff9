#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Factory.h"

namespace Orvane {

// Factories by path ("domain/sub-name/method"), listed in registration order.
class FactoryLib {
  public:
    static FactoryLib* instance();

    // Replaces a factory registered under the same path.
    void add(const std::string& path, std::shared_ptr<Factory> factory);
    // Full paths of the factories directly under `folder`.
    std::vector<std::string> names(const std::string& folder) const;
    Factory* find(const std::string& path) const;
    // The first factory anywhere under `domain` whose last path component is `name`.
    Factory* find_in_domain(const std::string& domain, const std::string& name) const;
    void remove_domain(const std::string& domain);

  private:
    std::vector<std::pair<std::string, std::shared_ptr<Factory>>> factories_;
};

// The naming service: paths from a domain and a sub-name.
class NamingService {
  public:
    static std::string path(const std::string& domain, const std::string& sub_name);
};

// Object paths: "a/b/c".
class PathName {
  public:
    static std::string basename(const std::string& path);
    static std::string dirname(const std::string& path);
};

}  // namespace Orvane
