#pragma once
#include <string>

#include "CoarseValues.h"

namespace Durvex {

struct UpscaleRequest;

// Horizontal permeability weighted by net-to-gross: a simulator multiplies the horizontal
// transmissibility of a cell by its NTG, so the fine cells conduct k x NTG along I and J, and
// the coarse value is the upscaled k x NTG divided by the coarse NTG (the volume-weighted mean of
// its fine cells'), which the simulator multiplies back. K is left alone.
class NetToGross {
  public:
    // Puts k x NTG copies in place of the request's fine I and J permeabilities; NTG without a
    // value leaves the cell without one.
    static void weight_inputs(UpscaleRequest& request);
    // Divides the coarse I and J values by the coarse NTG where it is above zero; false, with
    // `error`, when the mapping fails.
    static bool divide(const UpscaleRequest& request, CoarseValues& out, std::string& error);
};

}  // namespace Durvex
