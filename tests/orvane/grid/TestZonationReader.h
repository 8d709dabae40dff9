#pragma once

#include <QObject>

class TestZonationReader : public QObject {
    Q_OBJECT
  private slots:
    void reads_units();
    void errors_name_file_and_line_data();
    void errors_name_file_and_line();
    void check_data();
    void check();
};
