#include "SelectTool.h"

namespace Orvane {

SelectTool::SelectTool(ToolAction* action, int, bool, bool, void*) : action_(action) {
    if (action_) action_->ref();
}

SelectTool::~SelectTool() {
    if (action_) action_->unref();
}

void SelectTool::picked() {
    if (!action_) return;
    // The action may end the pick mode, and with it this tool's last user: keep it alive.
    ToolAction* action = action_;
    action->ref();
    action->pick();
    action->unref();
}

}  // namespace Orvane
