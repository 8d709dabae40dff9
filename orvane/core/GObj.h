#pragma once
#include <memory>
#include <string>

#include "Component.h"

namespace Orvane {

class Style;

// A named object of the host's object model. The registry (DarezerLib) owns it.
class GObj : public Component {
  public:
    explicit GObj(std::string name);
    ~GObj() override;

    const std::string& name() const { return name_; }
    virtual std::string type_name() const = 0;
    // The object's display style ("on Style NAME ..." in commands).
    Style* style() const { return style_.get(); }

  private:
    friend class DarezerLib;
    std::string name_;
    std::unique_ptr<Style> style_;
};

}  // namespace Orvane
