#pragma once
#include <memory>
#include <string>

#include "FactoryProduct.h"

namespace Orvane {

// Makes objects of one kind; registered in the factory library under a path.
class Factory {
  public:
    virtual ~Factory() = default;
    virtual std::unique_ptr<FactoryProduct> create() const = 0;
};

}  // namespace Orvane
