#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Style.h"

namespace Orvane {

// A cell property of a grid: one value per cell, `no_data_value()` where there is none.
// The class name ("porosity", "permeability", "indicator", ...) says what it measures.
class GridProperty {
  public:
    static constexpr float default_no_data_value = -9966699.0f;

    GridProperty(std::string name, std::string class_name, size_t cells);

    const std::string& name() const { return name_; }
    const std::string& class_name() const { return class_name_; }
    void set_class_name(const std::string& name) { class_name_ = name; }
    float no_data_value() const { return no_data_value_; }
    void set_no_data_value(float v) { no_data_value_ = v; }
    bool has_value(size_t cell) const { return values_[cell] != no_data_value_; }
    // The mapper of the upscale command that wrote the values, so that a check of them uses the
    // same mapping; empty when no upscale command made them.
    const std::string& upscaling_mapper() const { return upscaling_mapper_; }
    void set_upscaling_mapper(const std::string& mapper) { upscaling_mapper_ = mapper; }

    std::vector<float>& values() { return values_; }
    const std::vector<float>& values() const { return values_; }
    Style* style() const { return style_.get(); }

  private:
    std::string name_;
    std::string class_name_;
    float no_data_value_ = default_no_data_value;
    std::string upscaling_mapper_;
    std::vector<float> values_;
    std::unique_ptr<Style> style_;
};

}  // namespace Orvane
