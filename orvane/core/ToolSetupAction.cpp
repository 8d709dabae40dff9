/*
 * Keeps a tool and a cursor and passes both to GraphicLib at each execute; it does not delete the
 * tool.
 */
#include "ToolSetupAction.h"

#include "GraphicLib.h"

namespace Orvane {

ToolSetupAction::ToolSetupAction(Tool* tool, Cursor cursor, std::string name)
    : tool_(tool), cursor_(cursor), name_(std::move(name)) {}

ToolSetupAction::~ToolSetupAction() = default;

void ToolSetupAction::execute() {
    GraphicLib::instance()->set_tool(tool_, cursor_);
}

}  // namespace Orvane
