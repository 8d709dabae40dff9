#pragma once
#include <map>
#include <string>
#include <vector>

#include "Colormap.h"

namespace Orvane {

// The host's named colour maps: "rainbow" (property default), "flag" (differences: blue
// through white to red), "grey", "facies" (distinct colours for indicator codes).
class ColormapLib {
  public:
    static ColormapLib* instance();
    const Colormap* find(const std::string& name) const;
    std::vector<std::string> names() const;

  private:
    ColormapLib();
    std::map<std::string, Colormap> maps_;
};

}  // namespace Orvane
