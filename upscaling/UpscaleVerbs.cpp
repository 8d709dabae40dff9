/*
 * Registers one host command per property class, named "upscale_" plus the class's type(), whose
 * handler fills a request from the command and runs it.
 */
#include "UpscaleVerbs.h"

#include "CommandLib.h"
#include "PropertyUpscaler.h"
#include "UpscaleRequest.h"
#include "UpscalerTypes.h"

namespace Durvex {

void UpscaleVerbs::register_all() {
    for (const std::string& cls : {PorosityUpscalerType::type(), PermeabilityUpscalerType::type(),
                                   IndicatorUpscalerType::type()})
        Orvane::CommandLib::instance()->register_verb(
            "upscale_" + cls, [cls](const Orvane::Command& command) {
                UpscaleRequest request;
                // A failed read() short-circuits the &&, so run() gets only accepted requests.
                return UpscaleRequest::read(command, cls, request) &&
                       PropertyUpscaler::run(request);
            });
}

}  // namespace Durvex
