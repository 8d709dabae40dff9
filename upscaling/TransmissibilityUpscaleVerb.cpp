#include "TransmissibilityUpscaleVerb.h"

#include <cmath>
#include <string>

#include "CommandLib.h"
#include "CommandOptions.h"
#include "Logger.h"
#include "SGrid.h"
#include "TransmissibilityUpscaler.h"
#include "UpscaleRequest.h"

namespace Durvex {

namespace {

const char* const kVerb = "upscale_transmissibility";
const char* const kFinePerm[3] = {"fine_Perm_I", "fine_Perm_J", "fine_Perm_K"};
const char* const kCoarseTran[3] = {"coarse_Tran_I", "coarse_Tran_J", "coarse_Tran_K"};
const char* const kDefaultNames[3] = {"TRANX", "TRANY", "TRANZ"};

bool run(const Orvane::Command& c) {
    Orvane::CommandOptions o(
        kVerb, {"coarse", "fine_region_name", "coarse_region_name", kFinePerm[0], kFinePerm[1],
                kFinePerm[2], "border", kCoarseTran[0], kCoarseTran[1], kCoarseTran[2]});
    if (!o.parse(c.args)) return false;
    TransmissibilityUpscaler::Request r;
    Orvane::SGrid* fine = nullptr;
    if (c.object_type != Orvane::SGrid::type_name_static() ||
        !(fine = UpscaleRequest::find_grid(c.object_name)))
        return o.fail("needs \"on SGrid NAME\" naming a grid, not \"" + c.object_type + " " +
                      c.object_name + "\"");
    std::string coarse_name;
    if (!o.require_text("coarse", coarse_name)) return false;
    Orvane::SGrid* coarse = UpscaleRequest::find_grid(coarse_name);
    if (!coarse) return o.fail("there is no grid \"" + coarse_name + "\"");
    r.fine = fine;
    r.coarse = coarse;
    if (!UpscaleRequest::read_mask(o, "fine_region_name", *fine, r.fine_mask) ||
        !UpscaleRequest::read_mask(o, "coarse_region_name", *coarse, r.coarse_mask))
        return false;
    for (size_t a = 0; a < 3; ++a)
        if (!UpscaleRequest::read_property(o, kFinePerm[a], *fine, r.k[a])) return false;
    if (!o.get_int("border", r.border, 0)) return false;
    if (r.border < 0) return o.fail("option \"border\" must be 0 or more fine cells");
    std::string names[3];
    for (size_t a = 0; a < 3; ++a) {
        names[a] = o.text(kCoarseTran[a], kDefaultNames[a]);
        for (size_t b = 0; b < a; ++b)
            if (names[b] == names[a])
                return o.fail("the transmissibilities along the three axes need three names, and " +
                              names[a] + " is given twice");
        const Orvane::GridProperty* old = coarse->find_property(names[a]);
        if (old && old->class_name() != TransmissibilityUpscaleVerb::property_class)
            return o.fail(coarse->name() + " already has the property " + names[a] + " of class " +
                          (old->class_name().empty() ? "none" : old->class_name()) +
                          ", which a transmissibility does not replace");
    }

    TransmissibilityUpscaler::Result result;
    std::string error;
    if (!TransmissibilityUpscaler::compute(r, result, error)) return o.fail(error);

    // The arrays first, then the properties: nothing changes until every array is made.
    const float ndv = Orvane::GridProperty::default_no_data_value;
    std::vector<std::vector<float>> arrays(3);
    for (size_t a = 0; a < 3; ++a) {
        arrays[a].resize(coarse->cell_count());
        for (size_t cell = 0; cell < arrays[a].size(); ++cell) {
            const double v = result.t[a][cell];
            arrays[a][cell] = std::isnan(v) ? ndv : float(v);
        }
    }
    std::vector<std::string> added;
    for (const std::string& name : names)
        if (!coarse->find_property(name)) {
            if (!coarse->add_property(name, TransmissibilityUpscaleVerb::property_class)) {
                for (const std::string& a : added) coarse->remove_property(a);
                return o.fail("cannot hold the property " + name + " on " + coarse->name());
            }
            added.push_back(name);
        }
    for (size_t a = 0; a < 3; ++a) {
        Orvane::GridProperty* p = coarse->find_property(names[a]);
        p->set_no_data_value(ndv);
        p->set_upscaling_mapper("parametric");
        p->values().swap(arrays[a]);
    }
    coarse->changed();
    Orvane::Logger::info(
        "%1: %2, %3 and %4 of %5 from %6 local flow solves on the cells of %7 (border %8)\n", kVerb,
        names[0], names[1], names[2], coarse->name(), result.pairs, fine->name(), r.border);
    if (result.unconverged > 0)
        Orvane::Logger::warning("%1: %2 of the local solves stopped short of the tolerance\n",
                                kVerb, result.unconverged);
    if (result.impermeable > 0)
        Orvane::Logger::warning(
            "%1: %2 selected cells of %3 have no usable permeability and do not flow\n", kVerb,
            result.impermeable, fine->name());
    if (result.ignored_multipliers > 0)
        Orvane::Logger::warning(
            "%1: %2 cells of %3 have a multiplier that cannot be one (negative or not finite); "
            "their faces keep 1\n",
            kVerb, result.ignored_multipliers, fine->name());
    return true;
}

}  // namespace

void TransmissibilityUpscaleVerb::register_verb() {
    Orvane::CommandLib::instance()->register_verb(kVerb, run);
}

}  // namespace Durvex
