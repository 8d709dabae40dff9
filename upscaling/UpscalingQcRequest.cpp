/*
 * Reads one upscaling_qc command from start to end and stops at the first fault. The two grids are
 * found first, because the region masks and properties are looked up in them; then come the choice
 * between one name and three names per grid, the class checks, the coarse transmissibilities and
 * the mapper. A failed read may leave the request partly filled, so it is usable only after true.
 * The class taken from the first fine property is what is_indicator and is_permeability test.
 */
#include "UpscalingQcRequest.h"

#include "CommandOptions.h"
#include "SGrid.h"
#include "SGridCellMapper.h"
#include "UpscaleRequest.h"
#include "UpscalerTypes.h"

namespace Durvex {

namespace {

// The index is the axis, 0 to 2 for I, J and K. Fine and coarse keys are paired by it, so the
// three arrays must keep the same order.
const char* const kFinePerm[3] = {"fine_Perm_I", "fine_Perm_J", "fine_Perm_K"};
const char* const kCoarsePerm[3] = {"coarse_Perm_I", "coarse_Perm_J", "coarse_Perm_K"};
const char* const kCoarseTran[3] = {"coarse_Tran_I", "coarse_Tran_J", "coarse_Tran_K"};

// One key is enough: a partly given set still selects its form, and read then goes through all
// three names of it.
bool has_any(const Orvane::CommandOptions& o, const char* const (&keys)[3]) {
    for (const char* key : keys)
        if (o.has(key)) return true;
    return false;
}

}  // namespace

bool UpscalingQcRequest::is_indicator() const {
    return property_class == IndicatorUpscalerType::type();
}

bool UpscalingQcRequest::is_permeability() const {
    return property_class == PermeabilityUpscalerType::type();
}

std::string UpscalingQcRequest::default_mapper(const Orvane::SGrid& fine,
                                               const Orvane::SGrid& coarse) {
    return SGridCellMapper::proposed_mapper(fine, coarse);
}

// Expects a fresh request: the property lists are appended to and not cleared first.
bool UpscalingQcRequest::read(const Orvane::Command& c, UpscalingQcRequest& r) {
    Orvane::CommandOptions o(
        verb(),
        {"coarse", "fine_region_name", "coarse_region_name", "fine_property", "coarse_property",
         kFinePerm[0], kFinePerm[1], kFinePerm[2], kCoarsePerm[0], kCoarsePerm[1], kCoarsePerm[2],
         "mapper", kCoarseTran[0], kCoarseTran[1], kCoarseTran[2]});
    if (!o.parse(c.args)) return false;
    if (c.object_type != Orvane::SGrid::type_name_static() ||
        !(r.fine = UpscaleRequest::find_grid(c.object_name)))
        return o.fail("needs \"on SGrid NAME\" naming a grid, not \"" + c.object_type + " " +
                      c.object_name + "\"");
    std::string coarse;
    if (!o.require_text("coarse", coarse)) return false;
    if (!(r.coarse = UpscaleRequest::find_grid(coarse)))
        return o.fail("there is no grid \"" + coarse + "\"");
    if (!UpscaleRequest::read_mask(o, "fine_region_name", *r.fine, r.fine_mask) ||
        !UpscaleRequest::read_mask(o, "coarse_region_name", *r.coarse, r.coarse_mask))
        return false;

    // One name each, or the three permeability names of each grid; never both forms.
    const bool single = o.has("fine_property") || o.has("coarse_property");
    // With neither form given, both flags are false and the one-name keys are tried.
    const bool tensor = has_any(o, kFinePerm) || has_any(o, kCoarsePerm);
    if (single && tensor)
        return o.fail(
            "takes \"fine_property\" and \"coarse_property\" or the fine_Perm_ and "
            "coarse_Perm_ names, not both");
    std::vector<std::string> fine_keys{"fine_property"}, coarse_keys{"coarse_property"};
    if (tensor) {
        fine_keys.assign(std::begin(kFinePerm), std::end(kFinePerm));
        coarse_keys.assign(std::begin(kCoarsePerm), std::end(kCoarsePerm));
    }
    // Both key lists have the same length, 1 or 3, so entry a of the two property lists is always
    // a pair to compare.
    for (size_t a = 0; a < fine_keys.size(); ++a) {
        const Orvane::GridProperty *f = nullptr, *q = nullptr;
        if (!UpscaleRequest::read_property(o, fine_keys[a], *r.fine, f) ||
            !UpscaleRequest::read_property(o, coarse_keys[a], *r.coarse, q))
            return false;
        r.fine_properties.push_back(f);
        r.coarse_properties.push_back(q);
    }
    r.property_class = r.fine_properties.front()->class_name();
    const std::vector<const Orvane::GridProperty*>* sides[2] = {&r.fine_properties,
                                                                &r.coarse_properties};
    const std::string grid_names[2] = {r.fine->name(), r.coarse->name()};
    for (int side = 0; side < 2; ++side)
        for (const Orvane::GridProperty* p : *sides[side]) {
            // This test comes before the general one because six properties of one other class
            // would agree with each other and pass it.
            if (tensor && p->class_name() != PermeabilityUpscalerType::type())
                return o.fail("the property " + p->name() + " of " + grid_names[side] + " is " +
                              (p->class_name().empty() ? "of no class" : p->class_name()) +
                              ", and the fine_Perm_ and coarse_Perm_ names need permeability");
            if (p->class_name() != r.property_class)
                return o.fail("the property " + p->name() + " of " + grid_names[side] + " is " +
                              (p->class_name().empty() ? "of no class" : p->class_name()) +
                              ", not " + r.property_class + " like " +
                              r.fine_properties.front()->name() + " of " + r.fine->name());
        }

    // Any one of the names brings in all three. They are gathered in a local array and assigned
    // together, so the request holds either a full set or none.
    if (has_any(o, kCoarseTran)) {
        if (!r.is_permeability())
            return o.fail("the coarse_Tran_ names join the cells of a permeability's flow, and " +
                          r.fine_properties.front()->name() + " is " +
                          (r.property_class.empty() ? "of no class" : r.property_class));
        std::array<const Orvane::GridProperty*, 3> t{};
        for (size_t a = 0; a < 3; ++a)
            if (!UpscaleRequest::read_property(o, kCoarseTran[a], *r.coarse, t[a])) return false;
        r.coarse_transmissibility = t;
    }

    // Without a word, the mapping the coarse property was made with (for permeability, along I).
    const std::string& recorded = r.coarse_properties.front()->upscaling_mapper();
    // A mapper in the command goes before the recorded one, and the recorded one before the
    // proposed one. The test below runs on the final choice, so a recorded name is checked just
    // like a typed one.
    r.mapper = o.text("mapper", recorded.empty() ? default_mapper(*r.fine, *r.coarse) : recorded);
    if (!SGridCellMapper::is_mapper(r.mapper)) return o.fail("unknown mapper \"" + r.mapper + "\"");
    return true;
}

}  // namespace Durvex
