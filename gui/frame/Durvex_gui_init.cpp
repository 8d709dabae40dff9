/*
 * Counts initialize and terminate calls so that only the first and last act, with the upscaling
 * library started first and stopped last.
 */
#include "Durvex_gui_init.h"

#include "Durvex_upscaling_init.h"

namespace Durvex {

int Durvex_gui_init::count_ = 0;

void Durvex_gui_init::initialize() {
    if (count_++ == 0) {
        Durvex_upscaling_init::initialize();
        initialize_internal();
    }
}

void Durvex_gui_init::terminate() {
    if (--count_ == 0) {
        terminate_internal();
        Durvex_upscaling_init::terminate();
    }
}

}  // namespace Durvex
