#pragma once

namespace Orvane {

// What a pick in a view hit; the kind depends on the picked object.
class PickInfo {
  public:
    virtual ~PickInfo() = default;
};

}  // namespace Orvane
