/*
 * Keeps a list of views, each at most once and not owned, and redraws them in the order they were
 * added.
 */
#include "CameraLib.h"

#include <algorithm>

namespace Orvane {

CameraLib* CameraLib::instance() {
    static CameraLib lib;
    return &lib;
}

void CameraLib::add_camera(CameraObserver* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
        cameras_.push_back(camera);
}

void CameraLib::remove_camera(CameraObserver* camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

void CameraLib::update_all_cameras() {
    ++redraws_;
    // A copy, because a redraw that adds or removes a camera would invalidate the loop over the
    // list itself.
    const auto cameras = cameras_;
    for (CameraObserver* c : cameras) c->redraw();
}

}  // namespace Orvane
