/*
 * Creates an object's style under its name and destroys it here, where Style is complete.
 */
#include "GObj.h"

#include "Style.h"

namespace Orvane {

GObj::GObj(std::string name) : name_(std::move(name)), style_(std::make_unique<Style>(name_)) {}

GObj::~GObj() = default;

}  // namespace Orvane
