/*
 * Registers with a style on construction and passes its updates to the panel until either observer
 * or style goes.
 */
#include "OQColormapPropertyObserver.h"

#include "Durvex_gui_init.h"
#include "OQFlowUnitPanel.h"
#include "Style.h"

namespace Durvex {

OQColormapPropertyObserver::OQColormapPropertyObserver(OQFlowUnitPanel* panel, Orvane::Style* style)
    : panel_(panel), style_(style) {
    if (style_) style_->add_observer(this);
}

OQColormapPropertyObserver::~OQColormapPropertyObserver() {
    if (style_) style_->remove_observer(this);
}

void OQColormapPropertyObserver::style_updated(Orvane::Style*) {
    if (panel_) panel_->colormapUpdate();
}

// Clearing the pointer keeps the destructor from calling remove_observer on a deleted style.
void OQColormapPropertyObserver::style_deleted(Orvane::Style* style) {
    if (style == style_) style_ = nullptr;
}

}  // namespace Durvex
