/*
 * Turns activity records into JSON and back through a pair of functions looked up by the record's
 * kind. The one shared instance registers the host's kinds while it is constructed, on first use;
 * further kinds join the same map.
 */
#include "ActivityRecordCodecs.h"

#include "HostActivityCodecs.h"

namespace Orvane {

ActivityRecordCodecs* ActivityRecordCodecs::instance() {
    static ActivityRecordCodecs codecs;
    return &codecs;
}

ActivityRecordCodecs::ActivityRecordCodecs() {
    // Passes itself along, because calling instance() from here would re-enter the static's
    // initialisation.
    register_host_activity_codecs(*this);
}

void ActivityRecordCodecs::register_kind(const std::string& kind, Save save, Load load) {
    // Registering a kind again replaces its earlier pair.
    codecs_[kind] = {std::move(save), std::move(load)};
}

bool ActivityRecordCodecs::save(const SGridActivityData& record, nlohmann::json& out,
                                std::string& error) const {
    const auto it = codecs_.find(record.kind());
    if (it == codecs_.end()) {
        error = "the activity " + record.name() + " is of a kind (" + record.kind() +
                ") that cannot be saved";
        return false;
    }
    // Reached only with a codec at hand, so a refused kind leaves `out` as it was.
    out = {{"kind", record.kind()}, {"name", record.name()}, {"data", it->second.save(record)}};
    return true;
}

std::unique_ptr<SGridActivityData> ActivityRecordCodecs::load(const nlohmann::json& in,
                                                              std::string& error) const {
    try {
        const std::string kind = in.at("kind").get<std::string>();
        const std::string name = in.at("name").get<std::string>();
        const auto it = codecs_.find(kind);
        if (it == codecs_.end()) {
            error = "the activity " + name + " is of an unknown kind (" + kind + ")";
            return nullptr;
        }
        // A codec may refuse a record by returning null or by throwing a JSON exception; both end
        // as null with an error.
        std::unique_ptr<SGridActivityData> record = it->second.load(name, in.at("data"));
        if (!record) error = "the activity " + name + " is malformed";
        return record;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("an activity record is malformed: ") + e.what();
        return nullptr;
    }
}

}  // namespace Orvane
