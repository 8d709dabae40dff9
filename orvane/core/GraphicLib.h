#pragma once
#include <vector>

#include "PickTarget.h"
#include "ToolListener.h"

namespace Orvane {

class Tool;

// The views' shared state: the current selection (what the last pick hit) and the current tool.
class GraphicLib {
  public:
    static GraphicLib* instance();

    const std::vector<PickedItem>& selection() const { return selection_; }
    void set_selection(std::vector<PickedItem> items) { selection_ = std::move(items); }

    Tool* current_tool() const { return tool_; }
    void set_tool(Tool* tool, int cursor = 0);
    // Back to the default tool: the pick mode ends.
    void reset_tool();

    // A pick in a view: stores the selection and hands it to the current tool.
    void deliver_pick(std::vector<PickedItem> items);

    void set_listener(ToolListener* listener) { listener_ = listener; }

  private:
    std::vector<PickedItem> selection_;
    Tool* tool_ = nullptr;
    ToolListener* listener_ = nullptr;
};

}  // namespace Orvane
