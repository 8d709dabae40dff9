/*
 * Creates, finds and describes a named coarsening kept on a grid for later use. Creation takes
 * over the data, refuses a name already in use and passes the record to the grid, which then owns
 * it. A restored record belongs to the caller until it is added to a grid.
 */
#include "SGridGridCoarseningModificationActivityData.h"

#include "Logger.h"
#include "SGrid.h"
#include "SGridUpgriddingActivityData.h"

namespace Orvane {

SGridGridCoarseningModificationActivityData::SGridGridCoarseningModificationActivityData(
    std::string name, std::unique_ptr<GridCoarseningData> data)
    : SGridActivityData(std::move(name)), data_(std::move(data)) {}

SGridActivityData* SGridGridCoarseningModificationActivityData::get_coarsening_activity(
    SGrid* grid, const std::string& name) {
    // Searches records of every kind, hence the base type: check the kind before casting the
    // result.
    return grid ? grid->find_activity(name) : nullptr;
}

SGridGridCoarseningModificationActivityData*
SGridGridCoarseningModificationActivityData::create_coarsening_activity(SGrid* grid,
                                                                        const std::string& name,
                                                                        GridCoarseningData* data) {
    // Owned from here on, so a refused call still frees the data and the caller must not use it
    // again.
    std::unique_ptr<GridCoarseningData> owned(data);
    if (!grid || !owned) {
        Logger::error("Coarsening activity: %1 is missing\n", !grid ? "the grid" : "the data");
        return nullptr;
    }
    // Checked first because SGrid::add_activity() would replace a record of the same name,
    // destroying its data.
    if (grid->find_activity(name)) {
        Logger::error("Coarsening activity: %1 already has an activity named %2\n", grid->name(),
                      name);
        return nullptr;
    }
    auto activity = std::unique_ptr<SGridGridCoarseningModificationActivityData>(
        new SGridGridCoarseningModificationActivityData(name, std::move(owned)));
    // The grid returns the very object passed in, so the downcast holds.
    return static_cast<SGridGridCoarseningModificationActivityData*>(
        grid->add_activity(std::move(activity)));
}

std::unique_ptr<SGridGridCoarseningModificationActivityData>
SGridGridCoarseningModificationActivityData::restored(std::string name,
                                                      std::unique_ptr<GridCoarseningData> data) {
    return std::unique_ptr<SGridGridCoarseningModificationActivityData>(
        new SGridGridCoarseningModificationActivityData(std::move(name), std::move(data)));
}

std::string SGridGridCoarseningModificationActivityData::description() const {
    return describe_coarsening(*data_);
}

}  // namespace Orvane
