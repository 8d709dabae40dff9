#pragma once
#include <vector>

#include "CameraObserver.h"

namespace Orvane {

// The views of the application; "update all cameras" redraws them.
class CameraLib {
  public:
    static CameraLib* instance();
    void add_camera(CameraObserver* camera);
    void remove_camera(CameraObserver* camera);
    void update_all_cameras();
    int redraw_count() const { return redraws_; }

  private:
    std::vector<CameraObserver*> cameras_;
    int redraws_ = 0;
};

}  // namespace Orvane
