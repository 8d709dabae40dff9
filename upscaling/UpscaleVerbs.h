#pragma once

namespace Durvex {

// The host commands "upscale_porosity", "upscale_permeability" and "upscale_indicator", run on
// the fine grid ("orvane on SGrid FINE upscale_... Coarse COARSE ..."). Each reads and checks
// every option first (UpscaleRequest) and changes nothing on an error.
class UpscaleVerbs {
  public:
    static void register_all();
};

}  // namespace Durvex
