#pragma once
#include <QObject>

// Volumes and centres of corner-point cells against closed forms: boxes, warped faces, pinched,
// twisted and collapsed cells, and a grid's cells seen through its geometry.
class TrilinearCellTest : public QObject {
    Q_OBJECT
  private slots:
    void volume_and_centre_data();
    void volume_and_centre();
    void grid_cells_follow_their_pillars();
};
