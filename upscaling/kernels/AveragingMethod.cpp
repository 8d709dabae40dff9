/*
 * Translates averaging methods to and from their names through one table, and explains why an
 * exponent cannot be used. fromName() does not test the exponent it is given; that is left to
 * powerRefusal(), which honoured() consults.
 */
#include "AveragingMethod.h"

#include <array>
#include <cmath>
#include <sstream>
#include <utility>

namespace Durvex {

namespace {
// Both lookups scan this table, so a kind without an entry could not be created by name and would
// have an empty name.
constexpr std::array<std::pair<AveragingMethod::Kind, std::string_view>, 8> kNames{{
    {AveragingMethod::Kind::Power, "Power"},
    {AveragingMethod::Kind::Min, "Min"},
    {AveragingMethod::Kind::Max, "Max"},
    {AveragingMethod::Kind::Median, "Median"},
    {AveragingMethod::Kind::Sum, "Sum"},
    {AveragingMethod::Kind::MostProbable, "MostProbable"},
    {AveragingMethod::Kind::Number, "Number"},
    {AveragingMethod::Kind::DykstraParsonCoeff, "DykstraParsonCoeff"},
}};
}  // namespace

std::optional<AveragingMethod> AveragingMethod::fromName(std::string_view name, double power) {
    for (const auto& [kind, text] : kNames) {
        if (text == name) return AveragingMethod(kind, kind == Kind::Power ? power : 1.0);
    }
    return std::nullopt;
}

std::string AveragingMethod::powerRefusal(double p) {
    if (!std::isfinite(p)) return "the power must be a finite number";
    // Exactly 0 passes, as it selects the geometric mean; 1e-300 is refused, of either sign.
    if (p != 0.0 && std::fabs(p) < kSmallestPower) {
        std::ostringstream text;
        text << "the power " << p << " is too close to 0 to be computed: give 0 for the geometric "
             << "mean or a power of magnitude " << kSmallestPower << " or more";
        return text.str();
    }
    return {};
}

std::string_view AveragingMethod::name(Kind kind) {
    for (const auto& [k, text] : kNames) {
        if (k == kind) return text;
    }
    return {};
}

}  // namespace Durvex
