/*
 * Sets up a tool with the cross cursor and, on destruction, resets the current tool if it is this
 * one, leaving any other tool active.
 */
#include "SGridCellSectionSelectToolSetupAction.h"

#include "Durvex_gui_init.h"
#include "GraphicLib.h"

namespace Durvex {

SGridCellSectionSelectToolSetupAction::SGridCellSectionSelectToolSetupAction(Orvane::Tool* tool)
    : Orvane::ToolSetupAction(tool, CrossCursor, {}) {}

SGridCellSectionSelectToolSetupAction::~SGridCellSectionSelectToolSetupAction() {
    Orvane::GraphicLib* graphics = Orvane::GraphicLib::instance();
    if (tool() && graphics->current_tool() == tool()) graphics->reset_tool();
}

}  // namespace Durvex
