#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "SGridActivityData.h"

namespace Orvane {

// How each kind of activity record is written to a project file and read back. The host's own
// kinds are known from the start; a library that adds a kind registers it here, so that its
// records survive a project saved and opened again.
class ActivityRecordCodecs {
  public:
    using Save = std::function<nlohmann::json(const SGridActivityData&)>;
    // May throw nlohmann::json::exception on a malformed record; load() turns it into an error.
    using Load = std::function<std::unique_ptr<SGridActivityData>(const std::string&,
                                                                  const nlohmann::json&)>;

    static ActivityRecordCodecs* instance();

    void register_kind(const std::string& kind, Save save, Load load);
    bool has_kind(const std::string& kind) const { return codecs_.count(kind) != 0; }

    // {"kind": KIND, "name": NAME, "data": ...}; false, with `error`, for a kind without codec.
    bool save(const SGridActivityData& record, nlohmann::json& out, std::string& error) const;
    // Null, with `error`, for an unknown kind or a malformed record.
    std::unique_ptr<SGridActivityData> load(const nlohmann::json& in, std::string& error) const;

  private:
    ActivityRecordCodecs();
    struct Codec {
        Save save;
        Load load;
    };
    std::map<std::string, Codec> codecs_;
};

}  // namespace Orvane
