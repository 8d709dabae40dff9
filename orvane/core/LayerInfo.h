#pragma once
#include <string>

namespace Orvane {

// One stratigraphic unit of a grid: a run of K-layers of one rock feature, with how its
// layers were built (layering style) and their nominal thickness.
class LayerInfo {
  public:
    enum LayeringStyle { ParallelToTop = 0, Proportional = 1, ParallelToBase = 2 };

    LayerInfo(std::string feature, int nb_k_cells, LayeringStyle style = Proportional,
              double cell_thickness = 0.0)
        : feature_(std::move(feature)),
          nb_k_cells_(nb_k_cells),
          style_(style),
          cell_thickness_(cell_thickness) {}

    const std::string& rock_feature_name() const { return feature_; }
    int nb_k_cells() const { return nb_k_cells_; }
    void set_nb_k_cells(int n) { nb_k_cells_ = n; }
    LayeringStyle layering_style() const { return style_; }
    void set_layering_style(LayeringStyle s) { style_ = s; }
    double cell_thickness() const { return cell_thickness_; }
    void set_cell_thickness(double t) { cell_thickness_ = t; }
    // "#rrggbb" as the zonation file gave it; empty when the unit has no colour of its own.
    const std::string& colour() const { return colour_; }
    void set_colour(std::string colour) { colour_ = std::move(colour); }

  private:
    std::string feature_;
    int nb_k_cells_;
    LayeringStyle style_;
    double cell_thickness_;
    std::string colour_;
};

}  // namespace Orvane
