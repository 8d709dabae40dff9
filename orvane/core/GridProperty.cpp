/*
 * Creates a property whose cells all hold the no-data value until they are written, with a style
 * under its name.
 */
#include "GridProperty.h"

namespace Orvane {

GridProperty::GridProperty(std::string name, std::string class_name, size_t cells)
    : name_(std::move(name)),
      class_name_(std::move(class_name)),
      values_(cells, default_no_data_value),
      style_(std::make_unique<Style>(name_)) {}

}  // namespace Orvane
