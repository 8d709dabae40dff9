/*
 * Derives the two clip values and the scale function of a property from its style and values, then
 * maps values to colours, bar positions and legend labels. The constructor settles the clips once
 * and the other methods only read them, so later changes to the property need a new object.
 * Mapping works on the results of the scale function, not on raw values, and value_at() and
 * fraction_of() run in opposite directions.
 */
#include "PropertyColorScale.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AxisTicks.h"
#include "CommandOptions.h"
#include "GridProperty.h"
#include "ScaleFunction.h"
#include "Style.h"

namespace Orvane {

namespace {

// Leaves `out` untouched unless the attribute is present, parses and is finite, so a malformed
// clip counts as not set.
bool number_attribute(const Style* style, const char* key, double& out) {
    std::string text;
    double value = 0;
    if (!style || !style->find_attribute(key, text) || !parse_double(text, value) ||
        !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// The p-th percentile (0 to 100, clamped) of sorted values, interpolated between the two
// nearest ranks.
double percentile(const std::vector<double>& sorted, double p) {
    // Needs at least one value, as size() - 1 would wrap. With five values, p = 40 gives rank 1.6:
    // six tenths of the way from the second value to the third.
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * double(sorted.size() - 1);
    const size_t below = size_t(std::floor(rank));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (rank - double(below)) * (sorted[above] - sorted[below]);
}

}  // namespace

PropertyColorScale::PropertyColorScale(const GridProperty& property) {
    const Style* style = property.style();
    std::string text;
    if (style && style->find_attribute("scale_function", text) && !text.empty()) function_ = text;

    bool has_low = number_attribute(style, "low_clip", low_);
    bool has_high = number_attribute(style, "high_clip", high_);
    // Two explicit clips save the scan and the sort of the cells.
    if (has_low && has_high) {
        valid_ = true;
        return;
    }

    std::vector<double> values;
    const auto& cells = property.values();
    values.reserve(cells.size());
    for (size_t c = 0; c < cells.size(); ++c)
        if (property.has_value(c) && std::isfinite(cells[c])) values.push_back(cells[c]);
    if (values.empty()) {
        // With one clip set, both become equal; with none, the scale stays invalid.
        valid_ = has_low || has_high;
        if (!has_low) low_ = high_;
        if (!has_high) high_ = low_;
        return;
    }
    std::sort(values.begin(), values.end());

    double both = 0;
    // A pclip of 5 puts the clips at the 5th and 95th percentiles, unless a side has its own
    // setting.
    const bool has_both = number_attribute(style, "pclip", both);
    double p = 0;
    if (!has_low) {
        if (number_attribute(style, "low_pclip", p))
            low_ = percentile(values, p);
        else
            low_ = has_both ? percentile(values, both) : values.front();
    }
    if (!has_high) {
        if (number_attribute(style, "high_pclip", p))
            high_ = percentile(values, p);
        else
            high_ = has_both ? percentile(values, 100.0 - both) : values.back();
    }
    valid_ = true;
}

std::optional<long> PropertyColorScale::index(double value, int colors) const {
    if (!valid_ || !std::isfinite(value)) return std::nullopt;
    const double f_low = apply_scale_function(function_, low_);
    const double f_high = apply_scale_function(function_, high_);
    // On a linear scale from 0 to 100 with 10 colours, 37 gives 3.7 and so 3, while 100 gives 10,
    // one past the last colour.
    double index = value;
    if (f_low != f_high)
        index = (apply_scale_function(function_, value) - f_low) * colors / (f_high - f_low);
    if (!std::isfinite(index)) return std::nullopt;
    // Far outside any colour range all the same, but within what a long holds.
    return long(std::trunc(std::clamp(index, -1e15, 1e15)));
}

double PropertyColorScale::value_at(double fraction) const {
    const double f_low = apply_scale_function(function_, low_);
    const double f_high = apply_scale_function(function_, high_);
    return invert_scale_function(function_, f_low + (f_high - f_low) * fraction);
}

double PropertyColorScale::fraction_of(double value) const {
    const double f_low = apply_scale_function(function_, low_);
    const double f_high = apply_scale_function(function_, high_);
    // Equal clips would divide by zero; the middle of the bar is returned instead.
    if (f_low == f_high) return 0.5;
    return (apply_scale_function(function_, value) - f_low) / (f_high - f_low);
}

std::vector<double> PropertyColorScale::legend_values(int intervals) const {
    std::vector<double> out{low_};
    if (high_ <= low_) return out;
    // Decades need a positive low clip; otherwise a log scale gets linear ticks.
    const bool log = (function_ == "log" || function_ == "ln") && low_ > 0;
    const AxisTicks ticks =
        log ? AxisTicks::decades(low_, high_) : AxisTicks::linear(low_, high_, intervals);
    // Ticks closer to a clip than a tenth of the bar would print over its label.
    for (double v : ticks.values) {
        const double f = fraction_of(v);
        if (f > 0.1 && f < 0.9) out.push_back(v);
    }
    out.push_back(high_);
    return out;
}

}  // namespace Orvane
