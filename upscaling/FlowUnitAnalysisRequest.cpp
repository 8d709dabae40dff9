/*
 * Reads the options of one command into a request and refuses the first thing that does not fit,
 * so that the code running it can rely on the result without checking again. The order matters:
 * the grid comes first, since the properties, the region and the layer count are looked up in it,
 * and the criterion comes before the number or threshold, since it decides which of the two is
 * allowed.
 */
#include "FlowUnitAnalysisRequest.h"

#include <algorithm>

#include "AveragingMethod.h"
#include "CommandLib.h"
#include "CommandOptions.h"
#include "DarezerLib.h"
#include "FlowUnitAveraging.h"
#include "SGrid.h"
#include "UpscaleRequest.h"
#include "UpscalerFactories.h"

namespace Durvex {

namespace {

// Keeps the property's index instead of its pointer, because the statistics are asked for by
// index; index is left unchanged on failure.
bool read_property(const Orvane::CommandOptions& o, const std::string& key,
                   const Orvane::SGrid& grid, int& index) {
    const Orvane::GridProperty* p = nullptr;
    if (!UpscaleRequest::read_property(o, key, grid, p)) return false;
    index = grid.property_index(p->name());
    return true;
}

}  // namespace

// The option alone is not enough: it is on by default, also for methods such as the median that
// take no weights, so the statistics must be given this result and not weight_using_volume.
bool FlowUnitAnalysisRequest::weighted() const {
    return weight_using_volume && FlowUnitAveraging::takes_volume_weights(method);
}

bool FlowUnitAnalysisRequest::read(const Orvane::Command& c, FlowUnitAnalysisRequest& r) {
    Orvane::CommandOptions o(
        verb(), {"property", "over_property", "method", "power", "region", "weight_using_volume",
                 "criterion", "number", "threshold", "name"});
    if (!o.parse(c.args)) return false;
    if (c.object_type != Orvane::SGrid::type_name_static() ||
        !(r.grid = UpscaleRequest::find_grid(c.object_name)))
        return o.fail("needs \"on SGrid NAME\" naming a grid, not \"" + c.object_type + " " +
                      c.object_name + "\"");
    // The report later dereferences this model without a test and relies on this refusal.
    const Orvane::SGridActivityModel* model = r.grid->sgrid_activity_model();
    if (!model || model->layers().empty())
        return o.fail(r.grid->name() +
                      " has no stratigraphic units: give it a zonation when importing it, or "
                      "add them with sgrid_fill_layering_info");

    if (!read_property(o, "property", *r.grid, r.property)) return false;
    if (o.has("over_property")) {
        if (!read_property(o, "over_property", *r.grid, r.over_property)) return false;
        // Compared by index after both lookups; the ratio of a property to itself would say
        // nothing about the layers.
        if (r.over_property == r.property)
            return o.fail("\"property\" and \"over_property\" name the same property " +
                          o.text("property"));
    }
    r.region = o.text("region", "everywhere");
    if (r.region != "everywhere" && !r.grid->find_region(r.region))
        return o.fail(r.grid->name() + " has no region \"" + r.region + "\"");

    if (!o.require_text("method", r.method)) return false;
    // The list comes from the registered factories, so the library must have been initialized
    // before a command is read.
    const std::vector<std::string> methods = UpscalerFactories::methods("upgridder");
    if (std::find(methods.begin(), methods.end(), r.method) == methods.end())
        return o.fail("\"" + r.method + "\" is not a method of the layer statistics");
    if (!o.get_double("power", r.power, 1.0)) return false;
    // The range matters only for a method that uses the exponent; for the others any number that
    // can be read passes. A power within [-1, 1] can still be refused by AveragingMethod.
    if (FlowUnitAveraging::takes_power(r.method)) {
        if (!FlowUnitAveraging::power_in_range(r.power))
            return o.fail("option \"power\" must lie in [-1, 1], not " + o.text("power"));
        if (const std::string why = AveragingMethod::powerRefusal(r.power); !why.empty())
            return o.fail(why);
    }
    if (!o.get_bool("weight_using_volume", r.weight_using_volume, true)) return false;

    int criterion = 0;
    if (!o.get_int("criterion", criterion, 0, true)) return false;
    if (criterion < 0 || criterion > 5)
        return o.fail("option \"criterion\" must be 0 to 5, not " + o.text("criterion"));
    // The cast relies on the range check just above, which keeps the number within 0 to 5.
    r.criterion = GuessMethod(criterion);
    const int layers = r.grid->cells(2);
    if (r.criterion == GuessMethod::NumberOfFlowUnits) {
        if (o.has("threshold")) return o.fail("criterion 0 takes \"number\", not \"threshold\"");
        int number = 0;
        if (!o.get_int("number", number, 0, true)) return false;
        // As many flow units as layers would merge nothing, so a grid of 10 layers accepts 1 to 9.
        if (number < 1 || number >= layers)
            return o.fail("option \"number\" must be at least 1 and less than the " +
                          std::to_string(layers) + " layers of " + r.grid->name() + ", not " +
                          o.text("number"));
        // value carries the count here and the threshold in the other branch; criterion tells
        // which one it is.
        r.value = number;
    } else {
        if (o.has("number"))
            return o.fail("criterion " + o.text("criterion") +
                          " takes \"threshold\", not \"number\"");
        // Absence is refused here, so that the 0 handed to get_double cannot stand in for a
        // threshold that was left out.
        if (!o.has("threshold")) return o.fail("option \"threshold\" is missing");
        if (!o.get_double("threshold", r.value, 0)) return false;
    }

    if (o.has("name")) {
        if (!o.require_name("name", r.name)) return false;
        // The merge result is later found by this name, and removed by it on failure, so a name
        // already in use could cost the user another object.
        if (Orvane::DarezerLib::instance()->exists(r.name))
            return o.fail("the name \"" + r.name +
                          "\" of \"name\" is already used by another object");
        // Asked for only with a name, since printing the groups does not run the merge; finding
        // out now avoids computing the statistics for nothing.
        if (!Orvane::CommandLib::instance()->has_verb("sgrid_merge_multiple_sections"))
            return o.fail("\"name\" needs the host's sgrid_merge_multiple_sections command");
    }
    return true;
}

}  // namespace Durvex
