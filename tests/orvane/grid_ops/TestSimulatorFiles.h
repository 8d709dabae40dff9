#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <string>

// Exported grid files as the simulator and OPM's readers take them: read back by OPM's Python
// reader, run in the simulator, their map axes, texts and length unit.
class TestSimulatorFiles : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void exports_read_back_by_the_reference_reader_data();
    void exports_read_back_by_the_reference_reader();
    void simulator_runs_on_the_exported_grid();
    void map_axes_and_texts_data();
    void map_axes_and_texts();
    void length_unit_data();
    void length_unit();

  private:
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }
    QTemporaryDir dir_;
};
