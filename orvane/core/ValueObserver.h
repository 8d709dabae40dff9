#pragma once

namespace Orvane {

class Value;

// Told whenever an observed value changes.
class ValueObserver {
  public:
    virtual ~ValueObserver() = default;
    virtual void value_changed(Value* value) = 0;
};

}  // namespace Orvane
