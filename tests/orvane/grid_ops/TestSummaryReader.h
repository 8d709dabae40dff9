#pragma once

#include <QObject>
#include <QTemporaryDir>

class TestSummaryReader : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void reads_what_the_simulator_wrote_data();
    void reads_what_the_simulator_wrote();
    void damaged_runs_are_refused_data();
    void damaged_runs_are_refused();

  private:
    QTemporaryDir dir_;
    QString skip_;  // why the simulator's runs could not be made
};
