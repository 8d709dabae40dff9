#pragma once
#include <memory>

#include "GridRefinementData.h"
#include "SGridActivityData.h"

namespace Orvane {

class SGrid;

// Records that `target` was made from `source` by subdividing cells. Kept on the target grid.
class SGridDowngriddingActivityData : public SGridActivityData {
  public:
    // Null, with an error message, when a grid is missing or the data does not fit the source
    // grid. Takes the data in every case.
    static SGridDowngriddingActivityData* create_downgridding_activity(SGrid* source, SGrid* target,
                                                                       GridRefinementData* data);

    // The record as a project file kept it: the source grid need not exist any more.
    static std::unique_ptr<SGridDowngriddingActivityData> restored(
        std::string name, std::string source, std::unique_ptr<GridRefinementData> data);

    std::string kind() const override { return "downgridding"; }
    std::string description() const override;
    const std::string& source_name() const { return source_; }
    const GridRefinementData& data() const { return *data_; }

  private:
    SGridDowngriddingActivityData(std::string name, std::string source,
                                  std::unique_ptr<GridRefinementData> data);
    std::string source_;
    std::unique_ptr<GridRefinementData> data_;
};

}  // namespace Orvane
