#pragma once
#include <string>

#include "FactoryProduct.h"

namespace Durvex {

// An upscaling method as the factory library makes it. It tells which replacement values for
// missing data it can average: `parameter` is the method's parameter (the power exponent for
// Power; ignored by the others).
class GridObjUpscaler : public Orvane::FactoryProduct {
  public:
    virtual std::string method_name() const = 0;
    virtual bool accepts_negative_value(float parameter) const = 0;
    virtual bool accepts_zero_value(float parameter) const = 0;
};

}  // namespace Durvex
