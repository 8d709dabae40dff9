#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Durvex {

// The within-unit cost of grouping consecutive values x with weights w: for the values i to
// j - 1, sum w (x - U)^2 with U their w-weighted mean, in constant time from prefix sums.
// The sums are taken about the mean of all values, which keeps the cost free of cancellation.
class WithinUnitCost {
  public:
    WithinUnitCost(const std::vector<double>& xs, const std::vector<double>& ws)
        : W_(xs.size() + 1, 0.0), S1_(xs.size() + 1, 0.0), S2_(xs.size() + 1, 0.0) {
        double totalW = 0.0, totalWX = 0.0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            totalW += ws[i];
            totalWX += ws[i] * xs[i];
        }
        const double centre = totalWX / totalW;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const double d = xs[i] - centre;
            W_[i + 1] = W_[i] + ws[i];
            S1_[i + 1] = S1_[i] + ws[i] * d;
            S2_[i + 1] = S2_[i] + ws[i] * d * d;
        }
    }

    double operator()(std::size_t i, std::size_t j) const {
        if (j - i == 1) return 0.0;  // exactly, where the sums would leave rounding
        const double s1 = S1_[j] - S1_[i];
        return std::max(0.0, (S2_[j] - S2_[i]) - s1 * s1 / (W_[j] - W_[i]));
    }

    // The cost times the values' weight, and that weight: comparisons without a division.
    double scaled(std::size_t i, std::size_t j) const {
        const double s1 = S1_[j] - S1_[i];
        return (S2_[j] - S2_[i]) * (W_[j] - W_[i]) - s1 * s1;
    }
    double weight(std::size_t i, std::size_t j) const { return W_[j] - W_[i]; }

  private:
    std::vector<double> W_, S1_, S2_;
};

}  // namespace Durvex
