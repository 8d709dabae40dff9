#pragma once

#include <cmath>

namespace Durvex {

// The running sum of w v^p behind a power mean M = (sum w v^p / W)^(1/p) of exponent p (neither
// 0 nor 1, which need no powers), safe from overflow, underflow and the rounding of small p.
//
// While every term w v^p lies well inside the range of doubles the plain sum is kept, with the
// same arithmetic and order as a plain loop (w / v for p = -1, w * pow(v, p) otherwise), so the
// ordinary cases keep their bits. The first term out of that range switches to the scaled form:
// s, the value of the largest term so far (the largest value for p > 0, the smallest for p < 0),
// and T = sum w (v / s)^p, each term in [0, w], so that M = s (T / W)^(1/p) without forming s^p.
// An exponent of magnitude below kSmallPower, where 1 + p ln(v / s) rounds the mean's digits
// away, works in the scaled form from the start and keeps A = T - W+ = sum w expm1(p ln(v / s))
// instead: M = s exp(log1p((A - W0) / W) / p), with W+ and W0 the weights of the positive and
// the zero values.
class PowerSum {
  public:
    // Below this magnitude (S / W)^(1/p) would lose more than about 1e-13 of the mean.
    static constexpr double kSmallPower = 1e-3;

    explicit PowerSum(double p) : p_(p), small_(std::fabs(p) < kSmallPower), scaled_(small_) {}

    // A selected cell: v in the method's domain (v >= 0 for p > 0, v > 0 for p < 0), w > 0.
    void add(double v, double w) {
        if (!scaled_) {
            const double t = p_ == -1.0 ? w / v : w * std::pow(v, p_);
            if ((t >= kLow && t <= kHigh) || v == 0.0) {
                plain_ += t;
                if (v == 0.0) {
                    zeroW_ += w;
                } else {
                    positiveW_ += w;
                    if (!hasScale_ || p_ * (v - scale_) > 0.0) {
                        scale_ = v;
                        hasScale_ = true;
                    }
                }
                return;
            }
            toScaled();
        }
        if (v == 0.0) {
            zeroW_ += w;
            return;
        }
        const double lv = std::log(v);
        if (!hasScale_) {
            scale_ = v;
            logScale_ = lv;
            hasScale_ = true;
        }
        double x = p_ * (lv - logScale_);
        if (x > 0.0) {  // v has the largest term now
            sum_ = rescaled(sum_, positiveW_, -x);
            scale_ = v;
            logScale_ = lv;
            x = 0.0;
        }
        sum_ += w * (small_ ? std::expm1(x) : std::exp(x));
        positiveW_ += w;
    }

    // Adds the cells of another sum of the same exponent.
    void merge(const PowerSum& o) {
        zeroW_ += o.zeroW_;
        if (!scaled_ && !o.scaled_) {
            plain_ += o.plain_;
            positiveW_ += o.positiveW_;
            if (o.hasScale_ && (!hasScale_ || p_ * (o.scale_ - scale_) > 0.0)) {
                scale_ = o.scale_;
                hasScale_ = true;
            }
            return;
        }
        PowerSum other = o;
        toScaled();
        other.toScaled();
        if (!other.hasScale_) return;
        if (!hasScale_) {
            scale_ = other.scale_;
            logScale_ = other.logScale_;
            hasScale_ = true;
        }
        const double x = p_ * (other.logScale_ - logScale_);
        if (x > 0.0) {  // the other sum has the largest term
            sum_ = rescaled(sum_, positiveW_, -x) + other.sum_;
            scale_ = other.scale_;
            logScale_ = other.logScale_;
        } else {
            sum_ += rescaled(other.sum_, other.positiveW_, x);
        }
        positiveW_ += other.positiveW_;
    }

    // The power mean over cells of total weight `sumWeights` (the sum of the weights added).
    double mean(double sumWeights) const {
        if (!scaled_)
            return p_ == -1.0 ? sumWeights / plain_ : std::pow(plain_ / sumWeights, 1.0 / p_);
        if (!hasScale_) return 0.0;  // only zeros (p > 0)
        const double logRatio =
            small_ ? std::log1p((sum_ - zeroW_) / sumWeights) : std::log(sum_ / sumWeights);
        return scale_ * std::exp(logRatio / p_);
    }

  private:
    // Terms kept in the plain sum: far enough inside the double range that sums of up to 1e18
    // of them neither overflow nor lose digits to subnormals.
    static constexpr double kLow = 1e-280, kHigh = 1e280;

    // A scaled sum over cells of positive weight `positiveW` moved to a scale whose terms are
    // exp(-x), x <= 0, times larger.
    double rescaled(double sum, double positiveW, double x) const {
        return small_ ? sum * std::exp(x) + positiveW * std::expm1(x) : sum * std::exp(x);
    }

    // Only ever from the plain form of an exponent that is not small: T from the plain sum,
    // every term of which lies inside the double range.
    void toScaled() {
        if (scaled_) return;
        scaled_ = true;
        if (!hasScale_) return;
        logScale_ = std::log(scale_);
        const double sp = p_ == -1.0 ? 1.0 / scale_ : std::pow(scale_, p_);
        sum_ = std::isnormal(sp) && std::isfinite(plain_ / sp)
                   ? plain_ / sp
                   : std::exp(std::log(plain_) - p_ * logScale_);
    }

    double p_;
    bool small_;
    bool scaled_;
    bool hasScale_ = false;
    double plain_ = 0.0;
    double scale_ = 0.0, logScale_ = 0.0;
    double sum_ = 0.0;  // T, or A for a small exponent
    double positiveW_ = 0.0, zeroW_ = 0.0;
};

}  // namespace Durvex
