#pragma once
#include <memory>

#include "GridCoarseningData.h"
#include "SGridActivityData.h"

namespace Orvane {

class SGrid;

// Records that `target` was made from `source` by merging cells. Kept on the target grid.
class SGridUpgriddingActivityData : public SGridActivityData {
  public:
    // Null, with an error message, when a grid is missing or the data does not fit the source
    // grid. Takes the data in every case.
    static SGridUpgriddingActivityData* create_upgridding_activity(SGrid* source, SGrid* target,
                                                                   GridCoarseningData* data);

    // The record as a project file kept it: the source grid need not exist any more.
    static std::unique_ptr<SGridUpgriddingActivityData> restored(
        std::string name, std::string source, std::unique_ptr<GridCoarseningData> data);

    std::string kind() const override { return "upgridding"; }
    std::string description() const override;
    const std::string& source_name() const { return source_; }
    const GridCoarseningData& data() const { return *data_; }

  private:
    SGridUpgriddingActivityData(std::string name, std::string source,
                                std::unique_ptr<GridCoarseningData> data);
    std::string source_;
    std::unique_ptr<GridCoarseningData> data_;
};

// "I 1-4/2" per modification: axis, 1-based range, step.
std::string describe_coarsening(const GridCoarseningData& data);

}  // namespace Orvane
