/*
 * Lists the Qt Test slots for the zonation reader; Qt pairs each _data slot with its test by name.
 */
#pragma once

#include <QObject>

class TestZonationReader : public QObject {
    Q_OBJECT
  private slots:
    void reads_units();
    void errors_name_file_and_line_data();
    void errors_name_file_and_line();
    void reads_every_form_data();
    void reads_every_form();
    void writer_round_trip();
    void check_names_the_units_line();
    void check_data();
    void check();
};
