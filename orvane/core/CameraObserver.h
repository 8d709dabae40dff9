#pragma once

namespace Orvane {

// A view that redraws on "update all cameras".
class CameraObserver {
  public:
    virtual ~CameraObserver() = default;
    virtual void redraw() = 0;
};

}  // namespace Orvane
