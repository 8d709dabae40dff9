#include "Durvex_upscaling_init.h"

namespace Durvex {

int Durvex_upscaling_init::count_ = 0;

void Durvex_upscaling_init::initialize() { ++count_; }

void Durvex_upscaling_init::terminate() { --count_; }

}  // namespace Durvex
