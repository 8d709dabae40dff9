/*
 * Records that a grid was made by merging cells of another, and words coarsenings for display.
 * Creation validates the ranges against the source grid but stores the record on the target,
 * keeping only the source's name, so the record does not depend on the source grid staying alive.
 * The wording function is shared with the coarsening modification record.
 */
#include "SGridUpgriddingActivityData.h"

#include <sstream>

#include "Logger.h"
#include "SGrid.h"

namespace Orvane {

std::string describe_coarsening(const GridCoarseningData& data) {
    std::ostringstream s;
    const char* axes = "IJK";
    for (int a = 0; a < 3; ++a)
        for (const auto& m : data.get_modifications(a))
            s << (s.tellp() > 0 ? ", " : "") << axes[a] << ' ' << m.from << '-' << m.to << '/'
              << m.step;
    return s.str();
}

SGridUpgriddingActivityData::SGridUpgriddingActivityData(std::string name, std::string source,
                                                         std::unique_ptr<GridCoarseningData> data)
    : SGridActivityData(std::move(name)), source_(std::move(source)), data_(std::move(data)) {}

SGridUpgriddingActivityData* SGridUpgriddingActivityData::create_upgridding_activity(
    SGrid* source, SGrid* target, GridCoarseningData* data) {
    // Frees the data on each early return below.
    std::unique_ptr<GridCoarseningData> owned(data);
    if (!source || !target || !owned) {
        Logger::error("Upgridding activity: %1 is missing\n", !source   ? "the source grid"
                                                              : !target ? "the new grid"
                                                                        : "the data");
        return nullptr;
    }
    // Ranges are 1-based and inclusive, and a step below 1 is refused. The first misfit ends the
    // call before the target is touched.
    for (int a = 0; a < 3; ++a)
        for (const auto& m : owned->get_modifications(a))
            if (m.from < 1 || m.to > source->cells(a) || m.from > m.to || m.step < 1) {
                Logger::error("Upgridding activity: cells %1 to %2 are outside %3\n", m.from, m.to,
                              source->name());
                return nullptr;
            }
    // Grids A and B give the name "A_to_B"; an earlier record of that name on the target is
    // replaced.
    auto activity = std::unique_ptr<SGridUpgriddingActivityData>(new SGridUpgriddingActivityData(
        source->name() + "_to_" + target->name(), source->name(), std::move(owned)));
    return static_cast<SGridUpgriddingActivityData*>(target->add_activity(std::move(activity)));
}

std::unique_ptr<SGridUpgriddingActivityData> SGridUpgriddingActivityData::restored(
    std::string name, std::string source, std::unique_ptr<GridCoarseningData> data) {
    // The data must not be null, since description() dereferences it.
    return std::unique_ptr<SGridUpgriddingActivityData>(
        new SGridUpgriddingActivityData(std::move(name), std::move(source), std::move(data)));
}

std::string SGridUpgriddingActivityData::description() const {
    return "from " + source_ + ": " + describe_coarsening(*data_);
}

}  // namespace Orvane
