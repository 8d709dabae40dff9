#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "AveragingMethod.h"

namespace Durvex {

// One running pass of an average over cells offered one at a time, with no list of the values:
// the count, the sum of the weights, the weighted sum, the range and, for Power, the sum of the
// powered values. It gives the value of the methods that need nothing more (Power, Min, Max,
// Sum, Number; see Averages for their definitions) with the same arithmetic in the same order as
// Averages::compute over the same cells, so both give the same bits. For the other methods it
// only gathers the moments.
class StreamingAverage {
  public:
    explicit StreamingAverage(const AveragingMethod& method) : method_(method) {}

    // True for the methods whose value result() gives.
    static bool streams(const AveragingMethod& method) {
        using Kind = AveragingMethod::Kind;
        const Kind k = method.kind();
        return k == Kind::Power || k == Kind::Min || k == Kind::Max || k == Kind::Sum ||
               k == Kind::Number;
    }

    // The cell selection of Averages: a value that is not NaN with a finite weight > 0.
    static bool selected(double value, double weight) {
        return !std::isnan(value) && std::isfinite(weight) && weight > 0.0;
    }

    // A selected cell (see selected()). A value outside the method's domain makes the result
    // invalid.
    void add(double v, double w) {
        if (!method_.accepts(v)) invalid_ = true;
        min_ = count_ == 0 ? v : std::min(min_, v);
        max_ = count_ == 0 ? v : std::max(max_, v);
        sumW_ += w;
        sumWV_ += w * v;
        ++count_;
        if (method_.kind() != AveragingMethod::Kind::Power) return;
        const double p = method_.power();
        if (p == -1.0)
            powered_ += w / v;
        else if (p == 0.0)
            powered_ += w * std::log(v);
        else if (p != 1.0)
            powered_ += w * std::pow(v, p);
    }
    void offer(double v, double w) {
        if (selected(v, w)) add(v, w);
    }

    std::size_t count() const { return count_; }
    bool invalid() const { return invalid_; }
    double sumWeights() const { return sumW_; }
    double weightedSum() const { return sumWV_; }
    double min() const { return min_; }
    double max() const { return max_; }

    // The method's value when streams(method), NaN when no cell was added, a value was refused
    // or the value is not finite.
    double result() const {
        if (count_ == 0 || invalid_) return kNaN;
        double value = kNaN;
        switch (method_.kind()) {
            case AveragingMethod::Kind::Power: {
                const double p = method_.power();
                value = p == 1.0    ? sumWV_ / sumW_
                        : p == -1.0 ? sumW_ / powered_
                        : p == 0.0  ? std::exp(powered_ / sumW_)
                                    : std::pow(powered_ / sumW_, 1.0 / p);
                break;
            }
            case AveragingMethod::Kind::Min:
                value = min_;
                break;
            case AveragingMethod::Kind::Max:
                value = max_;
                break;
            case AveragingMethod::Kind::Sum:
                value = sumWV_;
                break;
            case AveragingMethod::Kind::Number:
                value = static_cast<double>(count_);
                break;
            default:
                break;
        }
        return std::isfinite(value) ? value : kNaN;
    }

  private:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    AveragingMethod method_;
    std::size_t count_ = 0;
    bool invalid_ = false;
    double sumW_ = 0.0, sumWV_ = 0.0, powered_ = 0.0;
    double min_ = kNaN, max_ = kNaN;
};

}  // namespace Durvex
