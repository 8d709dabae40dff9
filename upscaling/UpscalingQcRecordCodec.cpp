/*
 * Turns a quality check report into JSON and back, and registers the two directions together. Each
 * writer has a matching reader that must use the same keys and, where figures are stored as bare
 * arrays, the same order. report_json() and report_from() are the entry points and hand each part
 * of the report to its own pair of helpers. On reading, a missing key or a short array makes at()
 * throw, whereas report_from() returns null for a record that parses but fails its own checks.
 */
#include "UpscalingQcRecordCodec.h"

#include <cmath>

#include "ActivityRecordCodecs.h"
#include "UpscalingQcActivityData.h"

namespace Durvex {

namespace {

using nlohmann::json;
using Report = UpscalingQcReport;

// JSON has no NaN nor infinity: those are written as text, so that every figure comes back
// bit for bit.
json number(double x) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    return x;
}

// Accepts a JSON number or one of the three texts number() writes; other text throws instead of
// passing as a figure.
double number_from(const json& x) {
    if (!x.is_string()) return x.get<double>();
    const std::string text = x.get<std::string>();
    if (text == "nan") return WeightedDistribution::nan;
    if (text == "inf" || text == "-inf") return text[0] == '-' ? -INFINITY : INFINITY;
    throw json::other_error::create(501, "\"" + text + "\" is not a number", &x);
}

json numbers(const std::vector<double>& v) {
    json list = json::array();
    for (double x : v) list.push_back(number(x));
    return list;
}

std::vector<double> numbers_from(const json& list) {
    std::vector<double> v;
    for (const json& x : list) v.push_back(number_from(x));
    return v;
}

// Serves std::array arguments. A braced list such as numbers({lo, hi}) cannot deduce N and goes to
// the vector overload.
template <size_t N>
json numbers(const std::array<double, N>& v) {
    return numbers(std::vector<double>(v.begin(), v.end()));
}

// A list shorter than N throws in at(), while elements beyond N are ignored.
template <size_t N>
std::array<double, N> array_from(const json& list) {
    std::array<double, N> v{};
    for (size_t i = 0; i < N; ++i) v[i] = number_from(list.at(i));
    return v;
}

// The seven figures are stored by position without names, so summary_from() must unpack them in
// exactly this order, and a new figure has to be added on both sides.
json summary(const WeightedDistribution::Summary& s) {
    return {{"count", s.count},
            {"weight", number(s.weight)},
            {"figures", numbers({s.mean, s.std_dev, s.p10, s.p50, s.p90, s.min, s.max})}};
}

WeightedDistribution::Summary summary_from(const json& in) {
    WeightedDistribution::Summary s;
    s.count = in.at("count").get<std::size_t>();
    s.weight = number_from(in.at("weight"));
    const auto f = array_from<7>(in.at("figures"));
    s.mean = f[0], s.std_dev = f[1], s.p10 = f[2], s.p50 = f[3], s.p90 = f[4], s.min = f[5],
    s.max = f[6];
    return s;
}

// The count is stored beside the listed cells because it can be larger than the list, which names
// only the first few.
json sample(const Orvane::CellSample& s) {
    return {{"kept", s.kept()}, {"count", s.count()}, {"first", s.first()}};
}

Orvane::CellSample sample_from(const json& in) {
    return Orvane::CellSample(in.at("kept").get<size_t>(), in.at("count").get<size_t>(),
                              in.at("first").get<std::vector<size_t>>());
}

// A code share is stored as code, fine, coarse: code 2 with shares 0.25 and 0.3 becomes [2, 0.25,
// 0.3]. Codes or histograms the check did not fill are written as empty arrays, so their keys are
// present for comparison_from().
json comparison(const Report::Comparison& c) {
    json codes = json::array(), profile = json::array();
    for (const Report::CodeShare& share : c.codes)
        codes.push_back(numbers({share.code, share.fine, share.coarse}));
    for (const Report::ProfileSeries& series : c.profile)
        profile.push_back({{"name", series.name},
                           {"fine", numbers(series.fine)},
                           {"coarse", numbers(series.coarse)}});
    return {{"fine_property", c.fine_property},
            {"coarse_property", c.coarse_property},
            {"fine", summary(c.fine)},
            {"coarse", summary(c.coarse)},
            {"codes", codes},
            {"histogram", numbers({c.histogram_lo, c.histogram_hi})},
            {"histogram_log", c.histogram_log},
            {"fine_histogram", numbers(c.fine_histogram)},
            {"coarse_histogram", numbers(c.coarse_histogram)},
            {"profile", profile}};
}

Report::Comparison comparison_from(const json& in) {
    Report::Comparison c;
    c.fine_property = in.at("fine_property").get<std::string>();
    c.coarse_property = in.at("coarse_property").get<std::string>();
    c.fine = summary_from(in.at("fine"));
    c.coarse = summary_from(in.at("coarse"));
    for (const json& share : in.at("codes")) {
        const auto v = array_from<3>(share);
        c.codes.push_back({v[0], v[1], v[2]});
    }
    const auto range = array_from<2>(in.at("histogram"));
    c.histogram_lo = range[0], c.histogram_hi = range[1];
    c.histogram_log = in.at("histogram_log").get<bool>();
    c.fine_histogram = numbers_from(in.at("fine_histogram"));
    c.coarse_histogram = numbers_from(in.at("coarse_histogram"));
    for (const json& series : in.at("profile"))
        c.profile.push_back({series.at("name").get<std::string>(), numbers_from(series.at("fine")),
                             numbers_from(series.at("coarse"))});
    return c;
}

// Braced pairs that start with a string become an object's members. The two counts under
// "impermeable" do not, so they become an array, with the fine grid at index 0 and the coarse at
// 1.
json flow(const Report::Flow& f) {
    return {{"fine", numbers(f.fine)},
            {"coarse", numbers(f.coarse)},
            {"no_flow_below", numbers(f.no_flow_below)},
            {"converged", f.converged},
            {"impermeable", {f.fine_impermeable, f.coarse_impermeable}}};
}

Report::Flow flow_from(const json& in) {
    Report::Flow f;
    f.fine = array_from<3>(in.at("fine"));
    f.coarse = array_from<3>(in.at("coarse"));
    f.no_flow_below = array_from<3>(in.at("no_flow_below"));
    f.converged = in.at("converged").get<bool>();
    f.fine_impermeable = in.at("impermeable").at(0).get<std::size_t>();
    f.coarse_impermeable = in.at("impermeable").at(1).get<std::size_t>();
    return f;
}

// The cast is not checked at run time, so this may be called only with an UpscalingQcActivityData.
json report_json(const Orvane::SGridActivityData& record) {
    const Report& r = static_cast<const UpscalingQcActivityData&>(record).report();
    json comparisons = json::array();
    for (const Report::Comparison& c : r.comparisons) comparisons.push_back(comparison(c));
    const Report::Coverage& v = r.coverage;
    return {{"fine_grid", r.fine_grid},
            {"coarse_grid", r.coarse_grid},
            {"mapper", r.mapper},
            {"property_class", r.property_class},
            {"indicator", r.indicator},
            {"comparisons", comparisons},
            {"coverage",
             {{"sizes", {v.fine_ni, v.fine_nj, v.coarse_ni, v.coarse_nj}},
              {"active", {v.fine_active, v.coarse_active}},
              {"fine_unused", sample(v.fine_unused)},
              {"coarse_empty", sample(v.coarse_empty)}}},
            {"flow", r.flow ? flow(*r.flow) : json(nullptr)}};
}

std::unique_ptr<Orvane::SGridActivityData> report_from(const std::string& name, const json& in) {
    Report r;
    r.fine_grid = in.at("fine_grid").get<std::string>();
    r.coarse_grid = in.at("coarse_grid").get<std::string>();
    r.mapper = in.at("mapper").get<std::string>();
    r.property_class = in.at("property_class").get<std::string>();
    r.indicator = in.at("indicator").get<bool>();
    for (const json& c : in.at("comparisons")) r.comparisons.push_back(comparison_from(c));
    // The record's constructor takes its name from the first comparison, so an empty list has to
    // be refused before the record is built.
    if (r.comparisons.empty()) return nullptr;
    const json& v = in.at("coverage");
    const auto sizes = v.at("sizes").get<std::vector<int>>();
    // The order is fine ni, fine nj, coarse ni, coarse nj. The length is checked here because the
    // plain indexing below does not check it.
    if (sizes.size() != 4) return nullptr;
    r.coverage.fine_ni = sizes[0], r.coverage.fine_nj = sizes[1];
    r.coverage.coarse_ni = sizes[2], r.coverage.coarse_nj = sizes[3];
    r.coverage.fine_active = v.at("active").at(0).get<std::size_t>();
    r.coverage.coarse_active = v.at("active").at(1).get<std::size_t>();
    r.coverage.fine_unused = sample_from(v.at("fine_unused"));
    r.coverage.coarse_empty = sample_from(v.at("coarse_empty"));
    // A report without a flow check is written with an explicit null, which leaves r.flow empty
    // here; a key that is absent altogether throws.
    if (!in.at("flow").is_null()) r.flow = flow_from(in.at("flow"));
    // The constructor works the name out anew: fine grid FINE and first property poro give
    // "qc_FINE_poro", which is what the saved name is compared with.
    auto record = std::make_unique<UpscalingQcActivityData>(std::move(r));
    // The name follows from the report: a record saved under another one is not this report's.
    if (record->name() != name) return nullptr;
    return record;
}

}  // namespace

// The kind is the same text that UpscalingQcActivityData::kind() returns; change the two together.
void UpscalingQcRecordCodec::register_kind() {
    Orvane::ActivityRecordCodecs::instance()->register_kind("upscaling QC", report_json,
                                                            report_from);
}

}  // namespace Durvex
