/*
 * Keeps a count of nested users: the first initialize registers the factories, host commands and
 * record kind, and the terminate that brings the count back to zero removes the factories, so the
 * calls must come in pairs.
 */
#include "Durvex_upscaling_init.h"

#include "FlowUnitAnalysisVerb.h"
#include "SimulationQcVerb.h"
#include "TransmissibilityUpscaleVerb.h"
#include "UpscaleVerbs.h"
#include "UpscalerFactories.h"
#include "UpscalingQcRecordCodec.h"
#include "UpscalingQcVerb.h"

namespace Durvex {

int Durvex_upscaling_init::count_ = 0;

void Durvex_upscaling_init::initialize() {
    if (count_++ > 0) return;
    UpscalerFactories::register_all();
    UpscaleVerbs::register_all();
    UpscalingQcVerb::register_verb();
    UpscalingQcRecordCodec::register_kind();
    FlowUnitAnalysisVerb::register_verb();
    SimulationQcVerb::register_verb();
    TransmissibilityUpscaleVerb::register_verb();
}

void Durvex_upscaling_init::terminate() {
    // Only the factories are taken back; the commands and the record kind stay registered.
    if (--count_ == 0) UpscalerFactories::unregister_all();
}

}  // namespace Durvex
