#pragma once

namespace Orvane {

class Tool;

// Told when the current tool changes (the views change their cursor).
class ToolListener {
  public:
    virtual ~ToolListener() = default;
    virtual void tool_changed(Tool* tool, int cursor) = 0;
};

}  // namespace Orvane
