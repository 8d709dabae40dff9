#pragma once

namespace Orvane {

// A map coordinate system; the plug-in reads the vertical unit factor of the default one
// (metres per vertical unit: 1 for metres, 0.3048 for feet).
class CoordinateSystem {
  public:
    static CoordinateSystem* default_map();
    double vertical_unit_factor() const { return vertical_factor_; }
    void set_vertical_unit_factor(double f) { vertical_factor_ = f; }

  private:
    double vertical_factor_ = 1.0;
};

}  // namespace Orvane
