#pragma once
#include <string>

namespace Orvane {

class Tool;

// Installs a tool in the views when executed (a pick button's action).
class ToolSetupAction {
  public:
    enum Cursor { ArrowCursor, CrossCursor };
    ToolSetupAction(Tool* tool, Cursor cursor = CrossCursor, std::string name = {});
    virtual ~ToolSetupAction();
    ToolSetupAction(const ToolSetupAction&) = delete;
    ToolSetupAction& operator=(const ToolSetupAction&) = delete;

    virtual void execute();
    Tool* tool() const { return tool_; }
    Cursor cursor() const { return cursor_; }

  private:
    Tool* tool_;
    Cursor cursor_;
    std::string name_;
};

}  // namespace Orvane
