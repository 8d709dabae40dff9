#pragma once

namespace Orvane {

class ActivityRecordCodecs;

// The host's own kinds of activity record: upgridding, downgridding, coarsening modification.
void register_host_activity_codecs(ActivityRecordCodecs& codecs);

}  // namespace Orvane
