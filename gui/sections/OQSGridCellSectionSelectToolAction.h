#pragma once
#include <QCoreApplication>

#include "ToolAction.h"

namespace Orvane {
class IntValue;
}

namespace Durvex {

// Turns a pick on a grid in a 3D view into the 1-based cell index along one axis and writes
// it into a section row's value.
class OQSGridCellSectionSelectToolAction : public Orvane::ToolAction {
    Q_DECLARE_TR_FUNCTIONS(OQSGridCellSectionSelectToolAction)
  public:
    OQSGridCellSectionSelectToolAction(Orvane::IntValue* target, int axis, bool end_after_pick);
    ~OQSGridCellSectionSelectToolAction() override;

    void pick() override;

    int axis() const { return axis_; }
    void set_axis(int axis) { axis_ = axis; }
    // Ends the pick mode when the current tool is the one driving this action.
    void end_pick_mode_if_current();

  private:
    Orvane::IntValue* target_;
    bool end_after_pick_;
    int axis_;
};

}  // namespace Durvex
