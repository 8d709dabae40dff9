#pragma once

namespace Durvex {

// The host command "upscale_transmissibility", run on the fine grid:
//   orvane on SGrid FINE upscale_transmissibility coarse COARSE fine_Perm_I P fine_Perm_J Q
//       fine_Perm_K R [fine_region_name ...] [coarse_region_name ...] [border N]
//       [coarse_Tran_I TRANX] [coarse_Tran_J TRANY] [coarse_Tran_K TRANZ]
// writes the coarse transmissibilities of TransmissibilityUpscaler as coarse properties of class
// "transmissibility" (by default TRANX, TRANY, TRANZ: the names a deck gives them). Every option
// is read and checked first; on an error nothing changes.
class TransmissibilityUpscaleVerb {
  public:
    static void register_verb();
    static constexpr const char* property_class = "transmissibility";
};

}  // namespace Durvex
