#pragma once

#include <QObject>
#include <QTemporaryDir>

class TestBatchMode : public QObject {
    Q_OBJECT
  private slots:
    void script_runs_without_a_display();
    void failed_command_stops_the_script_data();
    void failed_command_stops_the_script();
    void command_option_reports_failure_data();
    void command_option_reports_failure();

  private:
    QTemporaryDir dir_;
};
