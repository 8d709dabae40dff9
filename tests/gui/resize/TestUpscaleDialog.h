/*
 * A Qt Test class: the framework calls the private slots by name, initTestCase() once, then init()
 * and cleanup() around each test or data row. A slot ending in _data supplies rows for its
 * namesake.
 */
#pragma once
#include <QObject>

class TestUpscaleDialog : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fresh_tabs_and_switches();
    void commands_data();
    void commands();
    void cell_counts_data();
    void cell_counts();
    void copied_properties_data();
    void copied_properties();
    void emptied_percentile_field();
    void single_cell_axis();
    void activity_record_and_next_name();
    void refusals_data();
    void refusals();
    void groups_inside_units_data();
    void groups_inside_units();
    void failed_command_destroys_temporaries();
    void painting();
    void window_and_help();
};
