/*
 * Shares the selection and current tool between views, and passes tool changes to the listener.
 */
#include "GraphicLib.h"

#include "Tool.h"

namespace Orvane {

GraphicLib* GraphicLib::instance() {
    static GraphicLib lib;
    return &lib;
}

void GraphicLib::set_tool(Tool* tool, int cursor) {
    tool_ = tool;
    if (listener_) listener_->tool_changed(tool_, cursor);
}

void GraphicLib::reset_tool() {
    set_tool(nullptr, 0);
}

void GraphicLib::deliver_pick(std::vector<PickedItem> items) {
    // Stored first, so that the tool finds the new selection when it is called.
    selection_ = std::move(items);
    if (tool_) tool_->picked();
}

}  // namespace Orvane
