#pragma once

namespace Durvex {

// The host command "upscaling_qc", run on the fine grid ("orvane on SGrid FINE upscaling_qc
// coarse COARSE ...", see UpscalingQcRequest): checks every option first, computes the comparison
// (UpscalingQc), reports it in the message window and keeps it on the coarse grid as an activity
// record (UpscalingQcActivityData). On an error nothing changes.
class UpscalingQcVerb {
  public:
    static void register_verb();
};

}  // namespace Durvex
