#pragma once
#include <memory>

#include "GridCoarseningData.h"
#include "SGridActivityData.h"

namespace Orvane {

class SGrid;

// A named coarsening to be applied to a grid later (recorded by the flow-unit analysis in
// edit mode). Kept on the analysed grid; a second record under the same name extends it.
class SGridGridCoarseningModificationActivityData : public SGridActivityData {
  public:
    // Any activity of `grid` with that name, whatever its kind; null when none.
    static SGridActivityData* get_coarsening_activity(SGrid* grid, const std::string& name);
    // Null, with an error message, when the grid is missing or the name is taken. Takes the data.
    static SGridGridCoarseningModificationActivityData* create_coarsening_activity(
        SGrid* grid, const std::string& name, GridCoarseningData* data);

    // The record as a project file kept it.
    static std::unique_ptr<SGridGridCoarseningModificationActivityData> restored(
        std::string name, std::unique_ptr<GridCoarseningData> data);

    std::string kind() const override { return "coarsening modification"; }
    std::string description() const override;
    GridCoarseningData* grid_coarsening_data() { return data_.get(); }
    const GridCoarseningData& data() const { return *data_; }

  private:
    SGridGridCoarseningModificationActivityData(std::string name,
                                                std::unique_ptr<GridCoarseningData> data);
    std::unique_ptr<GridCoarseningData> data_;
};

}  // namespace Orvane
