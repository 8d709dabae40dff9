#pragma once

#include <limits>
#include <span>

#include "AveragingMethod.h"

namespace Durvex {

// Averages of a set of cell values, optionally weighted.
//
// Cell selection: a NaN value is a cell without data and is skipped. When weights are given (one
// per value; typically cell volume times the weight properties), a cell whose weight is not a
// finite number > 0 is skipped as well. Without weights every cell weighs 1.
//
// Definitions, with w_i the weights and W their sum:
// - Power p: (sum w v^p / W)^(1/p); p = 1 arithmetic, p = -1 harmonic W / sum(w / v),
//   p = 0 geometric exp(sum w ln v / W). Value domains: see AveragingMethod.
// - Min, Max: over the selected cells (weights only select cells).
// - Sum: sum w v (the plain sum without weights; with cell volumes as weights a volume integral).
// - Number: the number of selected cells.
// - MostProbable: values are integer codes (rounded to the nearest integer); the code with the
//   largest total weight (count when unweighted); ties go to the smallest code.
// - Median: quantile(0.5) below, which is the usual median without weights (the middle value, or
//   the mean of the two middle values) and its interpolated weighted form with weights.
// - DykstraParsonCoeff: dykstraParsons() below.
class Averages {
  public:
    enum class Status { Ok, NoValue, InvalidValue };
    struct Result {
        double value = std::numeric_limits<double>::quiet_NaN();
        Status status = Status::NoValue;
        bool ok() const { return status == Status::Ok; }
    };

    // NoValue when no cell is selected; InvalidValue when a selected value lies outside the
    // method's domain or the weights do not match the values. value is NaN unless Ok.
    static Result compute(const AveragingMethod& method, std::span<const double> values,
                          std::span<const double> weights = {});

    // Quantile of the empirical distribution with midpoint (Hazen) plotting positions: after
    // sorting, value i (0-based) sits at cumulative probability (C_i + w_i / 2) / W, where C_i is
    // the weight of the values before it; the distribution function is linear between these
    // points and constant beyond the first and last ones. Equal weights give the positions
    // (i + 0.5) / n. NaN when no cell is selected.
    static double quantile(std::span<const double> values, std::span<const double> weights,
                           double probability);

    // Dykstra-Parsons coefficient V = (k50 - k84.1) / k50, where k50 is the median and k84.1 the
    // value exceeded by 84.1 % of the values, that is Prob(K < k84.1) = 0.159 (one standard
    // deviation below the median of a log-normal sample, so that V = 1 - exp(-sigma) lies in
    // [0, 1) and grows with heterogeneity). Both come from quantile(). V = 0 for fewer than two
    // selected cells or when k50 <= 0.
    static double dykstraParsons(std::span<const double> values, std::span<const double> weights);
};

}  // namespace Durvex
