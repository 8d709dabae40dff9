#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "AveragingMethod.h"
#include "PowerSum.h"

namespace Durvex {

// One running pass of an average over cells offered one at a time, with no list of the values:
// the count, the sum of the weights, the weighted sum, the range and, for Power, the sum of the
// powered values (PowerSum, safe from overflow). It gives the value of the methods that need
// nothing more (Power, Min, Max, Sum, Number; see Averages for their definitions) with the same
// arithmetic in the same order as Averages::compute over the same cells, so both give the same
// bits. For the other methods it only gathers the moments. Running averages of parts of a set
// of cells merge into that of the whole (the sums then run in another order).
class StreamingAverage {
  public:
    explicit StreamingAverage(const AveragingMethod& method)
        : method_(method), invalid_(!method.honoured()), powers_(method.power()) {}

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
    // invalid, as does an exponent the method refuses.
    void add(double v, double w) {
        if (!method_.accepts(v)) invalid_ = true;
        min_ = count_ == 0 ? v : std::min(min_, v);
        max_ = count_ == 0 ? v : std::max(max_, v);
        sumW_ += w;
        sumWV_ += w * v;
        ++count_;
        if (method_.kind() != AveragingMethod::Kind::Power) return;
        const double p = method_.power();
        if (p == 0.0)
            logSum_ += w * std::log(v);
        else if (p != 1.0)
            powers_.add(v, w);
    }
    void offer(double v, double w) {
        if (selected(v, w)) add(v, w);
    }

    // Adds the cells of another running average of the same method.
    void merge(const StreamingAverage& o) {
        if (o.count_ == 0) return;
        min_ = count_ == 0 ? o.min_ : std::min(min_, o.min_);
        max_ = count_ == 0 ? o.max_ : std::max(max_, o.max_);
        count_ += o.count_;
        invalid_ = invalid_ || o.invalid_;
        sumW_ += o.sumW_;
        sumWV_ += o.sumWV_;
        logSum_ += o.logSum_;
        powers_.merge(o.powers_);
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
                value = p == 1.0   ? sumWV_ / sumW_
                        : p == 0.0 ? std::exp(logSum_ / sumW_)
                                   : powers_.mean(sumW_);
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
    double sumW_ = 0.0, sumWV_ = 0.0, logSum_ = 0.0;
    PowerSum powers_;
    double min_ = kNaN, max_ = kNaN;
};

}  // namespace Durvex
