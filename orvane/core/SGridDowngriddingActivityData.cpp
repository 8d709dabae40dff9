/*
 * Builds, restores and describes the record of a grid made by subdividing another. The create path
 * checks the refinement against the source grid, then hands the record to the target grid, which
 * owns it from there. The restore path needs no grid and leaves attaching the record to the
 * caller.
 */
#include "SGridDowngriddingActivityData.h"

#include <sstream>

#include "Logger.h"
#include "SGrid.h"

namespace Orvane {

SGridDowngriddingActivityData::SGridDowngriddingActivityData(
    std::string name, std::string source, std::unique_ptr<GridRefinementData> data)
    : SGridActivityData(std::move(name)), source_(std::move(source)), data_(std::move(data)) {}

SGridDowngriddingActivityData* SGridDowngriddingActivityData::create_downgridding_activity(
    SGrid* source, SGrid* target, GridRefinementData* data) {
    // Ownership is taken before the checks, so each early return frees the data.
    std::unique_ptr<GridRefinementData> owned(data);
    if (!source || !target || !owned) {
        Logger::error("Downgridding activity: %1 is missing\n", !source   ? "the source grid"
                                                                : !target ? "the new grid"
                                                                          : "the data");
        return nullptr;
    }
    // Cell numbers are 1-based and inclusive: on an axis of 10 cells, 1-10 passes, while 0-5, 8-11
    // and 6-4 are refused.
    for (int a = 0; a < 3; ++a)
        for (const auto& m : owned->get_modifications(a))
            if (m.from < 1 || m.to > source->cells(a) || m.from > m.to || m.amount < 1) {
                Logger::error("Downgridding activity: cells %1 to %2 are outside %3\n", m.from,
                              m.to, source->name());
                return nullptr;
            }
    // The constructor is private, out of reach of std::make_unique.
    auto activity =
        std::unique_ptr<SGridDowngriddingActivityData>(new SGridDowngriddingActivityData(
            source->name() + "_to_" + target->name(), source->name(), std::move(owned)));
    return static_cast<SGridDowngriddingActivityData*>(target->add_activity(std::move(activity)));
}

std::unique_ptr<SGridDowngriddingActivityData> SGridDowngriddingActivityData::restored(
    std::string name, std::string source, std::unique_ptr<GridRefinementData> data) {
    return std::unique_ptr<SGridDowngriddingActivityData>(
        new SGridDowngriddingActivityData(std::move(name), std::move(source), std::move(data)));
}

std::string SGridDowngriddingActivityData::description() const {
    std::ostringstream s;
    s << "from " << source_ << ':';
    const char* axes = "IJK";
    // Indexed by the style's numeric value, so the order must match that enumeration.
    const char* styles[] = {"parallel_to_top", "proportional", "parallel_to_base"};
    for (int a = 0; a < 3; ++a)
        for (const auto& m : data_->get_modifications(a))
            s << ' ' << axes[a] << ' ' << m.from << '-' << m.to << " x" << m.amount << ' '
              << styles[int(m.style)] << ' ' << m.thickness;
    return s.str();
}

}  // namespace Orvane
