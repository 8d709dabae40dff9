#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Durvex {

// An averaging method with its parameter, named as the factories name it ("Power", "Min", ...).
//
// Value domains (cells outside them make the average invalid, never silently wrong):
// - Power p = 1 (arithmetic): any value.
// - Power p > 0, p != 1: values >= 0 (a negative value has no real power).
// - Power p <= 0 (p = -1 harmonic, p = 0 geometric, other negative p): values > 0; a zero would
//   make the harmonic mean 0 and the geometric mean undefined, so it is refused rather than
//   absorbed.
// - Min, Max, Median, Sum, Number, MostProbable, DykstraParsonCoeff: any value.
// Exponents: any finite power is computed without overflow (PowerSum) except those closer to 0
// than kSmallestPower (other than 0 itself), whose powers of close values cannot be told apart
// in doubles.
class AveragingMethod {
  public:
    enum class Kind { Power, Min, Max, Median, Sum, MostProbable, Number, DykstraParsonCoeff };

    explicit AveragingMethod(Kind kind = Kind::Power, double power = 1.0)
        : kind_(kind), power_(power) {}

    // Unknown names give no method. The power is kept only for "Power".
    static std::optional<AveragingMethod> fromName(std::string_view name, double power = 1.0);
    static std::string_view name(Kind kind);

    static constexpr double kSmallestPower = 1e-280;
    // Why the power p cannot be computed, empty when it can.
    static std::string powerRefusal(double p);
    // False for a Power method whose exponent is refused (see powerRefusal()).
    bool honoured() const { return kind_ != Kind::Power || powerRefusal(power_).empty(); }

    Kind kind() const { return kind_; }
    double power() const { return power_; }

    bool acceptsNegativeValue() const { return kind_ != Kind::Power || power_ == 1.0; }
    bool acceptsZeroValue() const { return kind_ != Kind::Power || power_ > 0.0; }
    // True when the value v lies in the method's domain (see above); NaN is never accepted.
    // Inline: asked once per cell.
    bool accepts(double v) const {
        if (v < 0.0) return acceptsNegativeValue();
        if (v == 0.0) return acceptsZeroValue();
        return v == v;
    }

  private:
    Kind kind_;
    double power_;
};

}  // namespace Durvex
