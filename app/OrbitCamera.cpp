#include "OrbitCamera.h"

#include <algorithm>
#include <cmath>

namespace OrvaneApp {

namespace {

constexpr float field_of_view = 30.0f;
constexpr float reset_yaw = -30.0f, reset_pitch = -55.0f;

}  // namespace

void OrbitCamera::frame(const QVector3D& centre, float radius) {
    centre_ = centre;
    radius_ = std::max(radius, 1e-3f);
    reset();
}

void OrbitCamera::reset() {
    target_ = centre_;
    // Far enough for the whole box to fit the narrower side of the view.
    distance_ = radius_ / std::sin(field_of_view / 2 * float(M_PI) / 180) * 1.1f;
    look(reset_yaw, reset_pitch);
}

void OrbitCamera::look(float yaw, float pitch) {
    yaw_ = std::remainder(yaw, 360.0f);
    pitch_ = std::clamp(pitch, -180.0f, 0.0f);
    emit changed();
}

void OrbitCamera::turn(float yaw_degrees, float pitch_degrees) {
    look(yaw_ + yaw_degrees, pitch_ + pitch_degrees);
}

void OrbitCamera::pan(float right, float up) {
    const float height = 2 * distance_ * std::tan(field_of_view / 2 * float(M_PI) / 180);
    const QMatrix4x4 inverse = view().inverted();
    const QVector3D x = inverse.mapVector({1, 0, 0}), y = inverse.mapVector({0, 1, 0});
    target_ -= (x * right + y * up) * height;
    emit changed();
}

void OrbitCamera::zoom(float factor) {
    distance_ = std::clamp(distance_ * factor, radius_ * 1e-3f, radius_ * 100);
    emit changed();
}

QMatrix4x4 OrbitCamera::view() const {
    QMatrix4x4 m;
    m.translate(0, 0, -distance_);
    m.rotate(pitch_, 1, 0, 0);
    m.rotate(yaw_, 0, 0, 1);
    m.translate(-target_);
    return m;
}

QMatrix4x4 OrbitCamera::projection(float aspect) const {
    QMatrix4x4 m;
    // The near plane as far out as the model allows keeps the depth buffer fine enough for
    // thin layers.
    const float near_plane = std::max(distance_ - 2 * radius_, distance_ * 1e-3f);
    m.perspective(field_of_view, aspect, near_plane, distance_ + 2 * radius_);
    return m;
}

}  // namespace OrvaneApp
