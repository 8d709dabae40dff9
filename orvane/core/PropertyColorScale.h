#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Orvane {

class GridProperty;

// The host's value-to-colour conversion of a property, as its style asks for it. The clip
// values come from "low_clip" / "high_clip" where set; else from the percentile clips
// "low_pclip" / "high_pclip" (percentiles of the property's values, 0 to 100) or "pclip" (the
// same percentage cut off at both ends); else from the smallest and largest value. The scale
// function is the style's "scale_function", "linear" when absent.
class PropertyColorScale {
  public:
    explicit PropertyColorScale(const GridProperty& property);

    // False when no clip value could be found (an empty property without clips).
    bool valid() const { return valid_; }
    double low() const { return low_; }
    double high() const { return high_; }
    const std::string& scale_function() const { return function_; }

    // The colour index of `value` among `colors` colours: (f(v) - f(lo)) * n / (f(hi) - f(lo))
    // truncated toward zero, so a value a little below the low clip still gets colour 0; the
    // value itself, truncated, when f(lo) = f(hi). The index may lie outside 0 .. n - 1 (the
    // caller decides what such a value shows); none for a value the scale function cannot
    // take or without a valid range.
    std::optional<long> index(double value, int colors) const;
    // The value at `fraction` of the way from the low clip (0) to the high clip (1) along the
    // scale function, so that a colour bar sampled with it shows the colours evenly.
    double value_at(double fraction) const;
    // Where `value` lies between the clips along the scale function (0 at the low clip, 1 at the
    // high one); NaN for a value the function cannot take.
    double fraction_of(double value) const;
    // The values a legend labels between the clips: the decades on a log scale, else round
    // steps, at most `intervals` of them; always with both clips.
    std::vector<double> legend_values(int intervals) const;

  private:
    bool valid_ = false;
    double low_ = 0, high_ = 0;
    std::string function_ = "linear";
};

}  // namespace Orvane
