#pragma once
#include "StyleObserver.h"

namespace Orvane {
class Style;
}

namespace Durvex {

class OQFlowUnitPanel;

// Watches the style of the property a panel shows, so that the panel's colour map follows the
// property's display settings.
class OQColormapPropertyObserver : public Orvane::StyleObserver {
  public:
    OQColormapPropertyObserver(OQFlowUnitPanel* panel, Orvane::Style* style);
    ~OQColormapPropertyObserver() override;
    OQColormapPropertyObserver(const OQColormapPropertyObserver&) = delete;
    OQColormapPropertyObserver& operator=(const OQColormapPropertyObserver&) = delete;

    Orvane::Style* style() const { return style_; }

    void style_updated(Orvane::Style* style) override;
    void style_deleted(Orvane::Style* style) override;

  private:
    OQFlowUnitPanel* panel_;
    Orvane::Style* style_;
};

}  // namespace Durvex
