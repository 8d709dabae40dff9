/*
 * Runs the command from its text to the printed groups or the new grid. A checked request gives
 * the layer statistics, which are grouped into flow units; the statistics are then computed again
 * for those units and reported, and with a name given the grid is built. One statistics manager is
 * shared by both passes, so what its lists hold depends on which pass ran last. The sections text
 * made once from the groups serves both the report and the merge command.
 */
#include "FlowUnitAnalysisVerb.h"

#include <sstream>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "FlowUnitAnalysisRequest.h"
#include "FlowUnitSections.h"
#include "FlowUnitStatsManager.h"
#include "GridCoarseningData.h"
#include "Logger.h"
#include "SGrid.h"
#include "SGridUpgriddingActivityData.h"

namespace Durvex {

namespace {

const std::string kVerb = FlowUnitAnalysisRequest::verb();

// units gives each layer's 1-based flow unit, top layer first; both passes go through here so that
// they differ in nothing but the grouping.
bool compute(const FlowUnitAnalysisRequest& r, FlowUnitStatsManager& manager,
             const Orvane::List<int>& units) {
    return manager.execute(r.grid, units, r.property, r.region, r.method, r.weighted(), r.power,
                           r.over_property);
}

std::string value_text(const Orvane::GSData& d) {
    if (!d.has_value()) return "no value";
    std::ostringstream s;
    s << "mean " << d.mean;
    return s.str();
}

// The layers without a value warn: they take no part in the grouping and join a neighbour.
void warn_empty_layers(const FlowUnitAnalysisRequest& r, const FlowUnitStatsManager& manager) {
    const auto layers = manager.getUnitAvrgList();
    std::string first;
    // Counts every empty layer but names the first five: with layers 2, 4, 5, 6, 8 and 9 empty,
    // first is "2, 4, 5, 6, 8", empty is 6 and the message adds ", ...".
    int empty = 0;
    for (size_t k = 0; k < layers.size(); ++k)
        if (!layers[k].has_value() && ++empty <= 5)
            first += (first.empty() ? "" : ", ") + std::to_string(k + 1);
    if (empty > 0)
        Orvane::Logger::warning(
            "%1: %2 of the %3 layers of %4 hold no value of %5%6 (K %7%8); they join the "
            "flow unit beside them\n",
            kVerb, empty, layers.size(), r.grid->name(), r.grid->property(r.property)->name(),
            r.region == "everywhere" ? std::string() : " in " + r.region, first,
            empty > 5 ? ", ..." : "");
}

void report(const FlowUnitAnalysisRequest& r, const FlowUnitStatsManager& manager,
            const std::vector<FlowUnitSections::Unit>& units, const std::string& sections) {
    // Not null here: the request is refused when the grid has no activity model.
    const Orvane::SGridActivityModel& model = *r.grid->sgrid_activity_model();
    std::string property = r.grid->property(r.property)->name();
    if (r.over_property >= 0) property += " / " + r.grid->property(r.over_property)->name();
    Orvane::Logger::info("%1: %2 flow unit%3 of %4 from %5 (%6): sections %7\n", kVerb,
                         units.size(), units.size() == 1 ? "" : "s", r.grid->name(), property,
                         r.method,
                         sections.empty() ? "(none: every flow unit is one layer)" : sections);
    // Read after the second pass, so entry u is the mean of flow unit u and not of layer u.
    const auto means = manager.getFlowAvrgList();
    for (size_t u = 0; u < units.size(); ++u) {
        const int first = units[u].first, last = first + units[u].size - 1;
        // The flow unit is named after the stratigraphic unit of its first layer.
        const Orvane::LayerInfo* unit = model.layer(model.layer_index(first));
        // The bracket opened here is closed by the message below, after the name of the
        // stratigraphic unit: first = 2 with size 3 gives "3-5 (3 layers", counted from 1 for the
        // reader.
        const std::string layers =
            units[u].size == 1 ? std::to_string(first + 1) + " (1 layer"
                               : std::to_string(first + 1) + "-" + std::to_string(last + 1) + " (" +
                                     std::to_string(units[u].size) + " layers";
        Orvane::Logger::info("%1: flow unit %2: K %3, %4), %5\n", kVerb, u + 1, layers,
                             unit ? unit->rock_feature_name() : std::string("no unit"),
                             u < means.size() ? value_text(means[u]) : std::string("no value"));
    }
    // Only criterion 0 asks for a count; with the others value is a threshold and cannot be
    // compared with the number of units.
    if (r.criterion == GuessMethod::NumberOfFlowUnits && int(units.size()) != int(r.value)) {
        const int strat = model.number_of_layers();
        Orvane::Logger::warning(
            "%1: %2 flow units made, not the %3 asked for: %4\n", kVerb, units.size(), int(r.value),
            int(r.value) < strat
                ? "each of the " + std::to_string(strat) + " stratigraphic units takes one at least"
                : std::string("layers without a value join the unit beside them"));
    }
}

// The vertical merge through the host's executer, so that everything the merge records comes
// along, then the upgridding record; a failure of either leaves no new grid.
bool build(const FlowUnitAnalysisRequest& r, const std::vector<FlowUnitSections::Unit>& units,
           const std::string& sections) {
    // Refuses both extremes: a single flow unit for the whole grid, and units of one layer each,
    // for which the sections text is empty.
    if (units.size() <= 1 || sections.empty()) {
        Orvane::Logger::error(
            "%1: %2 flow unit%3 of %4 layers: there is nothing to merge into "
            "%5\n",
            kVerb, units.size(), units.size() == 1 ? "" : "s", r.grid->cells(2), r.name);
        return false;
    }
    std::ostringstream command;
    // The sections are 0-based layer pairs, as FlowUnitSections::text writes them. No properties
    // are copied to the new grid.
    command << "orvane sgrid_merge_multiple_sections name " << r.name << " sgrid " << r.grid->name()
            << " direction \"vertical\" sections " << sections
            << " copy_properties 0 property_sections -1 copy_fb_regions 1 copy_regions 0 "
               "copy_style 1 model_info 1";
    // Stays null when the command fails, so the tests below cover both a failed merge and a grid
    // that cannot be found.
    Orvane::SGrid* target = nullptr;
    if (Orvane::CommandExecuterAction::execute(command.str()))
        target = Orvane::DarezerLib::instance()->find_sgrid(r.name);
    // After release nothing here frees the coarsening data; it is handed over to the activity
    // record.
    if (target && Orvane::SGridUpgriddingActivityData::create_upgridding_activity(
                      r.grid, target, FlowUnitSections::coarsening(units).release()))
        return true;
    // The merge worked but the record did not: the new grid is removed, so that no flow-unit grid
    // is left without its upgridding record.
    if (target) Orvane::DarezerLib::instance()->remove(r.name);
    Orvane::Logger::error("%1: the flow-unit grid %2 was not made; nothing was changed\n", kVerb,
                          r.name);
    return false;
}

bool run(const Orvane::Command& command) {
    FlowUnitAnalysisRequest r;
    if (!FlowUnitAnalysisRequest::read(command, r)) return false;
    // Every layer its own flow unit to start from, as after a reset of the window.
    Orvane::List<int> units(size_t(r.grid->cells(2)));
    // With 4 layers this gives 1, 2, 3, 4, so the first pass yields one average per layer, which
    // is what the grouping works on.
    for (size_t k = 0; k < units.size(); ++k) units[k] = int(k) + 1;
    FlowUnitStatsManager manager;
    if (!compute(r, manager, units)) return false;
    warn_empty_layers(r, manager);
    Orvane::List<int> grouped;
    // value is a count or a threshold depending on the criterion; a count passes through float
    // exactly up to 16777216, while a threshold is rounded to single precision.
    if (!manager.compute_units_from_threshold(float(r.value), r.criterion, grouped)) {
        Orvane::Logger::error("%1: the layers of %2 could not be grouped\n", kVerb, r.grid->name());
        return false;
    }
    // The flow-unit means of the new grouping, as the window shows them.
    if (!compute(r, manager, grouped)) return false;
    const auto flow_units = FlowUnitSections::units(grouped);
    std::string sections;
    FlowUnitSections::text(flow_units, sections);
    report(r, manager, flow_units, sections);
    // Without a name the command has done its work once the groups are printed; with one, its
    // success is that of the build.
    return r.name.empty() || build(r, flow_units, sections);
}

}  // namespace

void FlowUnitAnalysisVerb::register_verb() {
    // Calls verb() instead of using kVerb, so it does not depend on this file's constants having
    // been initialized.
    Orvane::CommandLib::instance()->register_verb(FlowUnitAnalysisRequest::verb(), run);
}

}  // namespace Durvex
