#pragma once
#include <QObject>

// Cell volumes as the simulator's reader computes them from our grid files: a faulted real
// deck with sub-metre cells, and a fixture of warped, twisted and pinched cells.
class TestCellVolumes : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void volumes_match_the_simulator_reader_data();
    void volumes_match_the_simulator_reader();
};
