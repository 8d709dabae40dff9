#pragma once
#include <map>
#include <string>
#include <vector>

#include "Colormap.h"
#include "StyleObserver.h"

namespace Orvane {

// Display attributes of an object or a property ("low_clip", "high_clip", "scale_function",
// "*sections", ...) and its colour map. update() tells the observers.
class Style {
  public:
    explicit Style(std::string name);
    ~Style();
    Style(const Style&) = delete;
    Style& operator=(const Style&) = delete;

    const std::string& name() const { return name_; }
    bool find_attribute(const std::string& key, std::string& value) const;
    std::string attribute(const std::string& key) const;
    void set_attribute(const std::string& key, const std::string& value);
    const std::map<std::string, std::string>& attributes() const { return attributes_; }

    const Colormap& colormap() const { return colormap_; }
    void set_colormap(const Colormap& map) { colormap_ = map; }

    void update();
    void add_observer(StyleObserver* observer);
    void remove_observer(StyleObserver* observer);

  private:
    std::string name_;
    std::map<std::string, std::string> attributes_;
    Colormap colormap_;
    std::vector<StyleObserver*> observers_;
};

}  // namespace Orvane
