/*
 * Converts three kinds of grid activity record to JSON and back. For each kind a writer and a
 * reader are registered under the kind's name; both use the shared helpers that turn coarsening or
 * refinement data into one JSON array per axis. The keys and the order of the numbers must stay
 * the same on both sides, or records already written can no longer be read.
 */
#include "HostActivityCodecs.h"

#include "ActivityRecordCodecs.h"
#include "SGridDowngriddingActivityData.h"
#include "SGridGridCoarseningModificationActivityData.h"
#include "SGridUpgriddingActivityData.h"

namespace Orvane {

namespace {

using nlohmann::json;

// Per axis, [from, to, step] per modification.
json coarsening_json(const GridCoarseningData& data) {
    json axes = json::array();
    for (int a = 0; a < 3; ++a) {
        // An axis without modifications still gets an empty list, because the reader finds an axis
        // by its position. Merging K cells 1 to 10 in twos gives [[],[],[[1,10,2]]].
        json list = json::array();
        for (const auto& m : data.get_modifications(a)) list.push_back({m.from, m.to, m.step});
        axes.push_back(std::move(list));
    }
    return axes;
}

std::unique_ptr<GridCoarseningData> coarsening_from(const json& axes) {
    auto data = std::make_unique<GridCoarseningData>();
    // A missing axis or number, or a value of the wrong type, makes the JSON library throw, so no
    // partly filled data is returned.
    for (int a = 0; a < 3; ++a)
        for (const json& m : axes.at(size_t(a)))
            data->add_modification(a, m.at(0).get<int>(), m.at(1).get<int>(), m.at(2).get<int>());
    return data;
}

// Per axis, [from, to, amount, thickness, layering style] per modification.
json refinement_json(const GridRefinementData& data) {
    json axes = json::array();
    for (int a = 0; a < 3; ++a) {
        json list = json::array();
        // The thickness is widened to double, which is exact, so narrowing it on reading gives the
        // same float. The style is stored as its enumerator's number, so renumbering the
        // enumeration would change the meaning of stored records.
        for (const auto& m : data.get_modifications(a))
            list.push_back({m.from, m.to, m.amount, double(m.thickness), int(m.style)});
        axes.push_back(std::move(list));
    }
    return axes;
}

std::unique_ptr<GridRefinementData> refinement_from(const json& axes) {
    auto data = std::make_unique<GridRefinementData>();
    for (int a = 0; a < 3; ++a)
        for (const json& m : axes.at(size_t(a))) {
            const int style = m.at(4).get<int>();
            // A number outside this range is refused before the cast below turns it into a style;
            // the error is of the JSON library's own kind, like those for malformed entries.
            if (style < LayerInfo::ParallelToTop || style > LayerInfo::ParallelToBase)
                throw json::other_error::create(501, "unknown layering style", &m);
            data->add_modification(a, m.at(0).get<int>(), m.at(1).get<int>(), m.at(2).get<int>(),
                                   float(m.at(3).get<double>()), LayerInfo::LayeringStyle(style));
        }
    return data;
}

}  // namespace

void register_host_activity_codecs(ActivityRecordCodecs& codecs) {
    codecs.register_kind(
        "upgridding",
        [](const SGridActivityData& r) {
            // The cast is unchecked, so this writer must only be given records of the upgridding
            // class; the same holds for the writers of the other two kinds.
            const auto& up = static_cast<const SGridUpgriddingActivityData&>(r);
            return json{{"source", up.source_name()}, {"merged", coarsening_json(up.data())}};
        },
        [](const std::string& name, const json& in) -> std::unique_ptr<SGridActivityData> {
            // The record's name comes in separately, as the JSON holds only the source and the
            // merged ranges.
            return SGridUpgriddingActivityData::restored(name, in.at("source").get<std::string>(),
                                                         coarsening_from(in.at("merged")));
        });
    codecs.register_kind(
        "downgridding",
        [](const SGridActivityData& r) {
            const auto& down = static_cast<const SGridDowngriddingActivityData&>(r);
            return json{{"source", down.source_name()},
                        {"subdivided", refinement_json(down.data())}};
        },
        [](const std::string& name, const json& in) -> std::unique_ptr<SGridActivityData> {
            return SGridDowngriddingActivityData::restored(name, in.at("source").get<std::string>(),
                                                           refinement_from(in.at("subdivided")));
        });
    codecs.register_kind(
        "coarsening modification",
        [](const SGridActivityData& r) {
            const auto& mod = static_cast<const SGridGridCoarseningModificationActivityData&>(r);
            // This kind stores no source name, only the merged ranges, in the same layout as
            // upgridding.
            return json{{"merged", coarsening_json(mod.data())}};
        },
        [](const std::string& name, const json& in) -> std::unique_ptr<SGridActivityData> {
            return SGridGridCoarseningModificationActivityData::restored(
                name, coarsening_from(in.at("merged")));
        });
}

}  // namespace Orvane
