#pragma once

namespace Orvane {

class Style;

// Told when a style is updated, and when it goes away.
class StyleObserver {
  public:
    virtual ~StyleObserver() = default;
    virtual void style_updated(Style* style) = 0;
    virtual void style_deleted(Style* style) { (void)style; }
};

}  // namespace Orvane
