#pragma once
#include <string>

namespace Orvane {

// Identifies a sub-object of a host object: "grid/property" or a bare property name.
class COSUri {
  public:
    explicit COSUri(std::string text) : text_(std::move(text)) {}
    std::string object_name() const;
    std::string sub_object_name() const;

  private:
    std::string text_;
};

}  // namespace Orvane
