#pragma once
#include <QObject>

// The faces a 3-D view draws and the map placement of the corners, without drawing.
class TestGridSurface : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void faces_seen_from_outside_data();
    void faces_seen_from_outside();
    void map_axes_place_the_corners_data();
    void map_axes_place_the_corners();
    void a_ray_meets_the_nearest_cell_data();
    void a_ray_meets_the_nearest_cell();
};
