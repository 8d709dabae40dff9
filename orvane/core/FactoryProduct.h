#pragma once

namespace Orvane {

// What a factory of the factory library makes (an upscaler, a mapper, ...).
class FactoryProduct {
  public:
    virtual ~FactoryProduct() = default;
};

}  // namespace Orvane
