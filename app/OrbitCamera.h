#pragma once
#include <QMatrix4x4>
#include <QObject>
#include <QVector3D>

namespace OrvaneApp {

// Where the 3-D views look from: a point looked at, a distance, a turn about the vertical
// (yaw, 0 = north up on the screen) and a tilt (pitch, 0 = straight down, -90 = level). Views
// that share one camera move together.
class OrbitCamera : public QObject {
    Q_OBJECT
  public:
    explicit OrbitCamera(QObject* parent = nullptr) : QObject(parent) {}

    // Frames a box of that centre and radius; reset() comes back to this view.
    void frame(const QVector3D& centre, float radius);
    void reset();
    void look(float yaw, float pitch);  // keeps what is looked at and the distance
    void turn(float yaw_degrees, float pitch_degrees);
    // Moves what is looked at by a fraction of the view's height, across and up the screen.
    void pan(float right, float up);
    void zoom(float factor);  // < 1 comes closer

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    QMatrix4x4 view() const;
    QMatrix4x4 projection(float aspect) const;

  signals:
    void changed();

  private:
    QVector3D centre_, target_;
    float radius_ = 1, distance_ = 3, yaw_ = 0, pitch_ = 0;
};

}  // namespace OrvaneApp
