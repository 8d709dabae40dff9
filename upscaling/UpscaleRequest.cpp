/*
 * Parses the words of one upscaling command into an UpscaleRequest, stopping at the first word,
 * name or value it refuses, and derives averaging, weight, preprocessing and solver settings from
 * the stored fields. read() works in dependency order: grids first, then masks and properties
 * looked up in them, then the method object and power, and after these the options whose validity
 * hangs on them, such as replacement values and pore-volume words. The helpers in the unnamed
 * namespace return false once they or the options object have reported an error, and read() passes
 * that false on. The const methods at the end compute from the filled request and change nothing
 * in it.
 */
#include "UpscaleRequest.h"

#include <algorithm>
#include <limits>
#include <set>

#include "CommandOptions.h"
#include "DarezerLib.h"
#include "FactoryLib.h"
#include "Logger.h"
#include "NetToGross.h"
#include "PercentageJobTracer.h"
#include "SGrid.h"
#include "SGridCellMapper.h"
#include "Strings.h"
#include "UpscalerFactories.h"
#include "UpscalerTypes.h"

namespace Durvex {

namespace {

// Method names in these two lists decide the Kind in read(), by exact, case-sensitive match. A
// name in neither list counts as Scalar and must then be known to AveragingMethod, so a new
// directional or flow-based method has to be entered here too.
const std::vector<std::string> kDirectional = {"ArithmeticHarmonic", "HarmonicArithmetic",
                                               "CardwellParson", "SymCardwellParson"};
const std::vector<std::string> kFlowBased = {"DiagTensor", "EFConform", "EFMixed",
                                             "DFPressureSolver", "MixedPressureSolver"};

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Builds the vocabulary handed to CommandOptions: the words common to the commands plus those of
// one class. An option that read() or its helpers newly ask for needs its word here, under the
// class that takes it. A class that is neither porosity nor permeability gets the indicator words.
std::set<std::string> keywords(const std::string& cls) {
    std::set<std::string> keys = {
        "fine_region_name",   "Coarse",      "coarse_region_name", "mapper",
        "upscaler",           "zero_like_x", "zero_value",         "neg_like_x",
        "neg_value",          "ndv_like_x",  "ndv_value",          "create_region_if_problems",
        "do_fault_management"};
    if (cls == PorosityUpscalerType::type())
        keys.insert({"fine_porosity", "coarse_porosity", "power", "weight_using_volume",
                     "weight_using_property", "weight_property_name", "preserve_pore_volume",
                     "coarse_pore_volume", "coarse_activity", "active_fraction"});
    else if (cls == PermeabilityUpscalerType::type())
        keys.insert({"fine_Perm_I", "fine_Perm_J", "fine_Perm_K", "coarse_Perm_I", "coarse_Perm_J",
                     "coarse_Perm_K", "power", "n_I", "n_J", "n_K", "manual_sampling", "boundary",
                     "exact", "net_to_gross"});
    else
        keys.insert({"fine_indicator", "coarse_indicator"});
    return keys;
}

// The cast gives null both when nothing is found and when the object found is not an SGrid, so
// callers have one test for either case.
Orvane::SGrid* find_grid(const std::string& name) {
    return dynamic_cast<Orvane::SGrid*>(
        Orvane::DarezerLib::instance()->find(name, Orvane::SGrid::type_name_static()));
}

// The active cells of the regions named by a "+"-joined list, or of the whole grid.
bool read_mask(const Orvane::CommandOptions& o, const std::string& key, const Orvane::SGrid& grid,
               std::vector<unsigned char>& mask) {
    // "everywhere" at any place in the list selects the whole grid, and the other names are then
    // not even looked up. An absent list means the same.
    const std::vector<std::string> names = o.get_name_list(key);
    const bool everywhere =
        names.empty() || std::find(names.begin(), names.end(), "everywhere") != names.end();
    // Starts from 1 for the whole grid, or from 0 so that the regions can be OR-ed in as a union:
    // a cell in the first region but not the second ends as 1 | 0 = 1.
    mask.assign(grid.cell_count(), everywhere ? 1 : 0);
    if (!everywhere)
        for (const std::string& name : names) {
            const Orvane::Region* region = grid.find_region(name);
            // Failing here leaves the mask holding the regions read so far, so a caller must not
            // use it after false.
            if (!region) return o.fail(grid.name() + " has no region \"" + name + "\"");
            for (size_t c = 0; c < mask.size(); ++c) mask[c] |= region->contains(c);
        }
    // Straight on the active flags (none: all active), one pass the compiler can vectorise.
    const std::vector<unsigned char>& actnum = grid.actnum();
    if (!actnum.empty())
        for (size_t c = 0; c < mask.size(); ++c) mask[c] = mask[c] && actnum[c] != 0;
    return true;
}

// On a missing word `out` keeps its old value; on an unknown name it becomes null. The pointer is
// borrowed from the grid, which must keep the property for as long as the request is used.
bool read_property(const Orvane::CommandOptions& o, const std::string& key,
                   const Orvane::SGrid& grid, const Orvane::GridProperty*& out) {
    std::string name;
    if (!o.require_text(key, name)) return false;
    out = grid.find_property(name);
    return out ? true : o.fail(grid.name() + " has no property \"" + name + "\"");
}

// A replacement value: "X_like_x 1" needs "X_value", which must be > 0 or, for no-data, a value
// the method accepts.
bool read_replacement(const Orvane::CommandOptions& o, const std::string& what,
                      const UpscaleRequest& r, std::optional<double>& out) {
    bool on = false;
    if (!o.get_bool(what + "_like_x", on, false)) return false;
    // With the switch off `out` stays empty, and a "_value" word given without its switch is not
    // looked at. Later code can thus take a filled optional to mean that replacement was asked for
    // and its value accepted.
    if (!on) return true;
    if (!o.has(what + "_value")) return o.fail("option \"" + what + "_value\" is missing");
    double v = 0;
    if (!o.get_double(what + "_value", v, 0)) return false;
    // The power and the upscaler must already be set in the request, since the method is asked
    // about the value at this power. The conversion to float matches the one in value_rules().
    const float p = float(r.power);
    // A no-data value of -1 is put to accepts_negative_value and 0 to accepts_zero_value, while
    // 2.5 passes without asking. For "zero" and "neg" the method is not asked: 0 and -1 are
    // refused whatever it is, and the negated test refuses NaN as well.
    const bool refused = what == "ndv" ? (v < 0 && !r.upscaler->accepts_negative_value(p)) ||
                                             (v == 0 && !r.upscaler->accepts_zero_value(p))
                                       : !(v > 0);
    if (refused)
        return o.fail("the value " + o.text(what + "_value") + " of \"" + what +
                      "_value\" is refused by the method " + r.method);
    out = v;
    return true;
}

// The pore-volume words of upscale_porosity, read once the method and its weights are known.
bool read_pore_volume(const Orvane::CommandOptions& o, UpscaleRequest& r) {
    if (!o.get_bool("preserve_pore_volume", r.preserve_pore_volume, false)) return false;
    if (r.preserve_pore_volume) {
        // Power 1 with volume weights is the arithmetic mean sum(v * phi) / sum(v), whose
        // numerator is the fine pore volume. Cells of volume 1 and 3 with porosity 0.2 and 0.1
        // hold 0.2 + 0.3 = 0.5. Another power or no volume weight would average something else.
        if (r.method != PowerUpscalerType::type() || r.power != 1 || !r.weight_using_volume)
            return o.fail(
                "preserve_pore_volume 1 needs upscaler \"Power\" power 1 "
                "weight_using_volume 1");
        // Tests whether the optionals are filled, not their values, so the replacement words must
        // be read before this function runs. A replaced porosity would change the very pore volume
        // that is to be kept.
        if (r.zero_value || r.neg_value || r.ndv_value)
            return o.fail(
                "preserve_pore_volume 1 takes the fine porosity as it is: drop the "
                "replacement of zero, negative and no-data values");
    }
    if (o.has("coarse_pore_volume")) {
        if (!o.require_name("coarse_pore_volume", r.pore_volume_name)) return false;
        // The front entry is the porosity name, put there by read() before this call. With the two
        // names known to differ, the name can go into `replaced` below without a search for
        // duplicates.
        if (r.pore_volume_name == r.coarse_names.front())
            return o.fail("the coarse pore volume needs another name than the porosity");
        if (const Orvane::GridProperty* old = r.coarse->find_property(r.pore_volume_name)) {
            if (old->class_name() != UpscaleRequest::kPoreVolumeClass)
                return o.fail("the coarse property \"" + r.pore_volume_name + "\" holds " +
                              old->class_name() + " values, not " +
                              UpscaleRequest::kPoreVolumeClass + "; choose another name");
            r.replaced.push_back(r.pore_volume_name);
        }
        // Appending makes coarse_names one longer than fine_properties, so from here on the two
        // vectors can't be walked in step to the end of the names.
        r.coarse_names.push_back(r.pore_volume_name);
    }
    const std::string activity = o.text("coarse_activity", "keep");
    if (activity == "keep")
        r.activity = UpscaleRequest::Activity::Keep;
    else if (activity == "bulk_volume")
        r.activity = UpscaleRequest::Activity::BulkVolume;
    else if (activity == "pore_volume")
        r.activity = UpscaleRequest::Activity::PoreVolume;
    else
        return o.fail("unknown coarse_activity \"" + activity +
                      "\" (keep, bulk_volume or "
                      "pore_volume)");
    if (!o.get_double("active_fraction", r.activity_fraction, 0)) return false;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // ends 0 and 1 are allowed.
    if (!(r.activity_fraction >= 0 && r.activity_fraction <= 1))
        return o.fail("option \"active_fraction\" needs a number from 0 to 1");
    // Asks whether the word was given, not what it holds: even "active_fraction 0" is refused with
    // "keep", although 0 is also the default.
    if (o.has("active_fraction") && r.activity == UpscaleRequest::Activity::Keep)
        return o.fail(
            "option \"active_fraction\" needs coarse_activity bulk_volume or "
            "pore_volume");
    return true;
}

}  // namespace

// Fills `r` as it goes, so after false it is partly filled and not fit for use. The property, name
// and weight vectors are appended to without being cleared, so the caller must pass a fresh
// request for each command.
bool UpscaleRequest::read(const Orvane::Command& c, const std::string& cls, UpscaleRequest& r) {
    Orvane::CommandOptions o(c.verb, keywords(cls));
    if (!o.parse(c.args)) return false;
    r.property_class = cls;
    // The grid lookup sits in the condition and runs once the object type has matched. The object
    // the command is applied to is the fine grid; the coarse one is named by an option.
    if (c.object_type != Orvane::SGrid::type_name_static() || !(r.fine = find_grid(c.object_name)))
        return o.fail("needs \"on SGrid NAME\" naming a grid, not \"" + c.object_type + " " +
                      c.object_name + "\"");
    std::string coarse;
    if (!o.require_text("Coarse", coarse)) return false;
    if (!(r.coarse = find_grid(coarse))) return o.fail("there is no grid \"" + coarse + "\"");
    if (!read_mask(o, "fine_region_name", *r.fine, r.fine_mask) ||
        !read_mask(o, "coarse_region_name", *r.coarse, r.coarse_mask))
        return false;

    const bool perm = cls == PermeabilityUpscalerType::type();
    const std::vector<std::string> fine_keys =
        perm ? std::vector<std::string>{"fine_Perm_I", "fine_Perm_J", "fine_Perm_K"}
             : std::vector<std::string>{cls == PorosityUpscalerType::type() ? "fine_porosity"
                                                                            : "fine_indicator"};
    for (const std::string& key : fine_keys) {
        const Orvane::GridProperty* p = nullptr;
        if (!read_property(o, key, *r.fine, p)) return false;
        r.fine_properties.push_back(p);
    }
    // Takes the key by value because it is edited: the four letters "fine" become "coarse", so
    // "fine_Perm_I" gives "coarse_Perm_I". Every fine key must therefore begin with "fine", and
    // names come out in the same order as fine_properties.
    for (std::string key : fine_keys) {
        key.replace(0, 4, "coarse");
        std::string name;
        if (!o.require_name(key, name)) return false;
        r.coarse_names.push_back(name);
        // Replacing porosity by permeability (or the like) under one name would pass unseen.
        if (const Orvane::GridProperty* old = r.coarse->find_property(name)) {
            if (old->class_name() != cls)
                return o.fail("the coarse property \"" + name + "\" holds " + old->class_name() +
                              " values, not " + cls + "; choose another name");
            // The three permeability keys may give the same coarse name, which is to be listed for
            // replacement once.
            if (!contains(r.replaced, name)) r.replaced.push_back(name);
        }
    }

    r.mapper = o.text("mapper", SGridCellMapper::proposed_mapper(*r.fine, *r.coarse));
    if (!SGridCellMapper::is_mapper(r.mapper)) return o.fail("unknown mapper \"" + r.mapper + "\"");
    if (!o.require_text("upscaler", r.method)) return false;
    const std::vector<std::string> methods = UpscalerFactories::methods(cls);
    if (!contains(methods, r.method))
        return o.fail("\"" + r.method + "\" is not a " + cls + " upscaling method");
    Orvane::Factory* factory = Orvane::FactoryLib::instance()->find(
        Orvane::NamingService::path(DurvexGridObjUpscalerFactoriesDomain(), cls) + "/" + r.method);
    std::unique_ptr<Orvane::FactoryProduct> product = factory ? factory->create() : nullptr;
    // For a moment both pointers hold the object. If the cast fails, `product` still owns it and
    // destroys it on return; if it succeeds, release() must follow, or the object would be deleted
    // twice. Releasing before the cast would leak a product of another type.
    r.upscaler.reset(dynamic_cast<GridObjUpscaler*>(product.get()));
    if (!r.upscaler) return o.fail("the method \"" + r.method + "\" cannot be made");
    product.release();
    r.kind = contains(kDirectional, r.method) ? Kind::Directional
             : contains(kFlowBased, r.method) ? Kind::FlowBased
                                              : Kind::Scalar;

    if (!o.get_double("power", r.power, 1.0)) return false;
    // An empty text from powerRefusal means the power is usable. Other methods are not checked for
    // it, though the power is stored for them too.
    if (r.method == PowerUpscalerType::type())
        if (const std::string why = AveragingMethod::powerRefusal(r.power); !why.empty())
            return o.fail(why);
    if (cls == PorosityUpscalerType::type()) {
        bool by_property = false;
        if (!o.get_bool("weight_using_volume", r.weight_using_volume, false) ||
            !o.get_bool("weight_using_property", by_property, false))
            return false;
        if (by_property) {
            // Several names may be given; fine_weight() multiplies their values together.
            const std::vector<std::string> names = o.get_name_list("weight_property_name");
            if (names.empty()) return o.fail("option \"weight_property_name\" is missing");
            for (const std::string& name : names) {
                const Orvane::GridProperty* p = r.fine->find_property(name);
                if (!p) return o.fail(r.fine->name() + " has no property \"" + name + "\"");
                r.weight_properties.push_back(p);
            }
        }
    }
    if (perm) {
        const char* keys[3] = {"n_I", "n_J", "n_K"};
        for (int a = 0; a < 3; ++a) {
            if (!o.has(keys[a])) continue;  // no word: the fine cells along that axis
            if (!o.get_int(keys[a], r.sampling[size_t(a)], 0)) return false;
            // An explicit 0 is refused because 0 in `sampling` already stands for an axis without
            // its word.
            if (r.sampling[size_t(a)] < 1)
                return o.fail(std::string("option \"") + keys[a] + "\" needs a positive integer");
        }
        if (!o.get_bool("manual_sampling", r.manual_sampling, false) ||
            !o.get_bool("exact", r.exact, false))
            return false;
        const std::string b = o.text("boundary", "Confined");
        if (b == "Confined")
            r.boundary = Boundary::Confined;
        else if (b == "KConfined")
            r.boundary = Boundary::KConfined;
        else if (b == "Unconfined")
            r.boundary = Boundary::Unconfined;
        else
            return o.fail("unknown boundary \"" + b + "\"");
        // One coarse name for several fine properties would lose all but one of them.
        if (r.kind == Kind::Scalar)
            for (int a = 1; a < 3; ++a)
                for (int b2 = 0; b2 < a; ++b2)
                    if (r.coarse_names[size_t(a)] == r.coarse_names[size_t(b2)] &&
                        r.fine_properties[size_t(a)] != r.fine_properties[size_t(b2)])
                        return o.fail("the coarse property \"" + r.coarse_names[size_t(a)] +
                                      "\" is named for two different fine properties");
        if (r.kind != Kind::Scalar)
            for (int a = 1; a < 3; ++a)
                for (int b2 = 0; b2 < a; ++b2)
                    if (r.coarse_names[size_t(a)] == r.coarse_names[size_t(b2)])
                        return o.fail("the method " + r.method +
                                      " needs three different coarse property names");
    }
    // Scalar is the fallback kind, so a registered method that is in neither list and that
    // AveragingMethod does not know is caught here, before computing starts.
    if (r.kind == Kind::Scalar && !r.averaging())
        return o.fail("unknown method \"" + r.method + "\"");
    // Has to come after the upscaler and power, which judge the values, and before
    // read_pore_volume(), which looks at the filled optionals.
    if (!read_replacement(o, "zero", r, r.zero_value) ||
        !read_replacement(o, "neg", r, r.neg_value) || !read_replacement(o, "ndv", r, r.ndv_value))
        return false;
    if (cls == PorosityUpscalerType::type() && !read_pore_volume(o, r)) return false;
    if (perm && o.has("net_to_gross")) {
        if (!read_property(o, "net_to_gross", *r.fine, r.net_to_gross)) return false;
        NetToGross::weight_inputs(r);
    }
    if (!o.get_bool("create_region_if_problems", r.create_region_if_problems, false) ||
        !o.get_bool("do_fault_management", r.fault_management, false))
        return false;
    // A parametric coarse cell holds exactly the fine cells it was made from, across a fault
    // too: leaving out those beyond the fault from its centre would lose them.
    if (r.fault_management && SGridCellMapper::is_parametric(r.mapper)) {
        // Switched off with a message instead of failing, so the command still runs; later code
        // can rely on the flag being false with a parametric mapper.
        r.fault_management = false;
        Orvane::Logger::info("%1: the parametric mapper keeps every fine cell in the coarse cell "
                             "made from it; fault management applies to the geometric mappers\n",
                             c.verb);
    }
    return true;
}

// Worked out afresh from the method and power at each call, so it follows changes to either. Empty
// for a name AveragingMethod does not know, which read() rules out for scalar methods.
std::optional<AveragingMethod> UpscaleRequest::averaging() const {
    return AveragingMethod::fromName(method, power);
}

// A cell of volume 20 with weight properties 0.5 and 0.8 weighs 20 * 0.5 * 0.8 = 8. One missing
// value makes the product NaN, and further factors can't undo that, so callers must test for NaN
// before summing.
double UpscaleRequest::fine_weight(int i, int j, int k) const {
    double w = 1.0;
    if (weight_using_volume) w *= fine->geometry().cell_volume(i, j, k);
    const size_t f = fine->cell_index(i, j, k);
    for (const Orvane::GridProperty* p : weight_properties)
        w *= p->has_value(f) ? double(p->values()[f]) : std::numeric_limits<double>::quiet_NaN();
    return w;
}

// The values are matched by position, so their order must follow that of Rules. The upscaler is
// passed as a bare pointer that the request still owns: the rules must not be used after the
// request is gone.
FineValuePreprocessor::Rules UpscaleRequest::value_rules() const {
    return {zero_value,     neg_value,
            ndv_value,      property_class == PermeabilityUpscalerType::type(),
            upscaler.get(), float(power)};
}

// The Durvex:: prefix picks the function in the unnamed namespace; without it the name would mean
// this member, which would call itself for ever. The same goes for the two forwarders below.
Orvane::SGrid* UpscaleRequest::find_grid(const std::string& name) {
    return Durvex::find_grid(name);
}

bool UpscaleRequest::read_mask(const Orvane::CommandOptions& o, const std::string& key,
                               const Orvane::SGrid& grid, std::vector<unsigned char>& mask) {
    return Durvex::read_mask(o, key, grid, mask);
}

bool UpscaleRequest::read_property(const Orvane::CommandOptions& o, const std::string& key,
                                   const Orvane::SGrid& grid, const Orvane::GridProperty*& out) {
    return Durvex::read_property(o, key, grid, out);
}

PressureSolver::Options UpscaleRequest::solver_options() const {
    PressureSolver::Options options;
    // DiagTensor is the confined solve by definition; the others take the chosen boundary.
    if (method != DiagTensorUpscalerType::type())
        options.boundary = boundary == Boundary::Unconfined ? PressureSolver::Boundary::Linear
                           : boundary == Boundary::KConfined
                               ? PressureSolver::Boundary::LinearLateral
                               : PressureSolver::Boundary::Sealed;
    // "exact" counts for these two methods alone. "EFMixed" with "exact 1", for example, is still
    // solved by conjugate gradients.
    const bool solver_choice = method == DFPressureSolverUpscalerType::type() ||
                               method == MixedPressureSolverUpscalerType::type();
    options.method = solver_choice && exact ? PressureSolver::Method::Direct
                                            : PressureSolver::Method::ConjugateGradient;
    // A large block is one long solve: Cancel is heard between its iterations too.
    options.checkCancel = [] { Orvane::PercentageJobTracer::check_current(); };
    return options;
}

}  // namespace Durvex
