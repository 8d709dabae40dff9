#pragma once
#include "ToolSetupAction.h"

namespace Durvex {

// Installs a cell-section pick tool in the 3D views, with the cross-hair cursor.
class SGridCellSectionSelectToolSetupAction : public Orvane::ToolSetupAction {
  public:
    explicit SGridCellSectionSelectToolSetupAction(Orvane::Tool* tool);
    // A deleted row leaves no pick mode behind.
    ~SGridCellSectionSelectToolSetupAction() override;
};

}  // namespace Durvex
