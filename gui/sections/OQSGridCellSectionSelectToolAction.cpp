/*
 * Resolves a pick in a 3D view to a cell number and passes it to the observers of a shared value.
 * The cell comes from the picked item's linear index if that is positive, otherwise from locating
 * the picked point in the grid geometry. Both ways yield indices from 0 that are then shifted to
 * count from 1 and capped. A pick that cannot be resolved logs an error and leaves the value and
 * the pick mode as they were, so the user can try again.
 */
#include "OQSGridCellSectionSelectToolAction.h"

#include <algorithm>
#include <cmath>

#include "Cage3d.h"
#include "Durvex_gui_init.h"
#include "GraphicLib.h"
#include "Logger.h"
#include "SGrid.h"
#include "SGridPickInfo.h"
#include "SGridSubset.h"
#include "SelectTool.h"
#include "Value.h"

namespace Durvex {

OQSGridCellSectionSelectToolAction::OQSGridCellSectionSelectToolAction(Orvane::IntValue* target,
                                                                       int axis,
                                                                       bool end_after_pick)
    : target_(target), end_after_pick_(end_after_pick), axis_(axis) {
    // Holds the value for as long as this action lives; the destructor gives the reference back.
    // The target must not be null.
    target_->ref();
}

OQSGridCellSectionSelectToolAction::~OQSGridCellSectionSelectToolAction() {
    target_->unref();
}

void OQSGridCellSectionSelectToolAction::end_pick_mode_if_current() {
    Orvane::GraphicLib* graphics = Orvane::GraphicLib::instance();
    auto* tool = dynamic_cast<Orvane::SelectTool*>(graphics->current_tool());
    // Compares the tool's action with this one, so a pick mode driven by another action keeps
    // running.
    if (tool && tool->action() == this) graphics->reset_tool();
}

void OQSGridCellSectionSelectToolAction::pick() {
    const auto& items = Orvane::GraphicLib::instance()->selection();
    if (items.empty()) {
        Orvane::Logger::error(
            tr("Could not get the graphic object. Please pick another point.\n").toStdString());
        return;
    }
    const Orvane::PickTarget* target = items.front().object_pick_target();
    if (!target) {
        Orvane::Logger::error(
            tr("Could not retrieve Point coordinate. Please pick another point.\n").toStdString());
        return;
    }
    const std::string grid_error =
        tr("Could not retrieve Grid coordinate. Please pick another point.\n").toStdString();
    auto* info = dynamic_cast<const Orvane::SGridPickInfo*>(target->info.get());
    Orvane::SGrid* grid = info ? info->grid() : nullptr;
    if (!grid) {
        Orvane::Logger::error(grid_error);
        return;
    }

    int ijk[3] = {0, 0, 0};
    // An index of 0 or less takes the geometric way below.
    if (info->linear_index() > 0) {
        // The host numbers picked cells along the cell counts (SGrid::cell_index).
        Orvane::SGridSubset::components(info->linear_index(), grid->cells(0), grid->cells(1),
                                        ijk[0], ijk[1], ijk[2]);
    } else {
        double uvw[3] = {0, 0, 0};
        const Orvane::SGridGeometry& geometry = grid->geometry();
        if (!Orvane::Cage3d(geometry).xyz2index(target->point, uvw[0], uvw[1], uvw[2])) {
            // The point lies in no cell: there is no index to write.
            Orvane::Logger::error(grid_error);
            return;
        }
        const int cells[3] = {geometry.ni(), geometry.nj(), geometry.nk()};
        // The coordinates are fractions of the grid's extent: 0.37 along 10 cells is 3.7, which
        // gives index 3.
        for (int a = 0; a < 3; ++a) ijk[a] = int(std::floor(uvw[a] * cells[a]));
    }
    // The cap matters on the far face: a fraction of 1.0 along 10 cells gives index 10, then 11,
    // brought back to 10 when the dimension is 10.
    for (int a = 0; a < 3; ++a) ijk[a] = std::min(ijk[a] + 1, grid->property_dimension(a));

    Orvane::Logger::info(tr("SGrid: %1 Selected Cell Section: %2 %3 %4\n").toStdString(),
                         grid->name(), ijk[0], ijk[1], ijk[2]);
    // An axis outside 1 to 3 has no entry in ijk; the pick is then logged but not stored.
    if (axis_ >= 1 && axis_ <= 3) {
        // Observers hear of the pick even when it repeats the value.
        target_->set_quietly(ijk[axis_ - 1]);
        target_->notify();
    }
    if (end_after_pick_) Orvane::GraphicLib::instance()->reset_tool();
}

}  // namespace Durvex
