/*
 * Declares the Qt Test slots for the downscaling dialog; a test with a matching _data slot runs
 * once per row, with init() and cleanup() around each run.
 */
#pragma once
#include <QObject>

class TestDownscaleDialog : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fresh_tabs_and_options();
    void commands_data();
    void commands();
    void cell_counts_data();
    void cell_counts();
    void activity_record();
    void refusals_data();
    void refusals();
    void overlap_on_a_later_axis_destroys_temporaries();
    void failed_command_is_reported();
    void painting();
    void window_and_help();
};
