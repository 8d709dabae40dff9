#pragma once
#include "Tool.h"
#include "ToolAction.h"

namespace Orvane {

// A tool that runs a ToolAction on every pick. Keeps a reference on the action.
class SelectTool : public Tool {
  public:
    explicit SelectTool(ToolAction* action, int pick_type = 0, bool flag1 = false,
                        bool flag2 = true, void* filter = nullptr);
    ~SelectTool() override;
    void picked() override;
    ToolAction* action() const { return action_; }

  private:
    ToolAction* action_;
};

}  // namespace Orvane
