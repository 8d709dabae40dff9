#pragma once

namespace Orvane {

// A mode of the 3D views; the current tool receives every pick.
class Tool {
  public:
    virtual ~Tool() = default;
    virtual void picked() = 0;
};

}  // namespace Orvane
