/*
 * Declares the tests that run the application as a separate process; a slot ending in _data
 * supplies the rows for the slot it is named after.
 */
#pragma once

#include <QObject>
#include <QTemporaryDir>

class TestBatchMode : public QObject {
    Q_OBJECT
  private slots:
    void script_runs_without_a_display();
    void progress_goes_to_standard_error();
    void export_beyond_the_file_size_limit_fails_cleanly();
    void screenshot_answers_questions_with_the_default();
    void interrupt_while_waiting_for_input();
    void failed_command_stops_the_script_data();
    void failed_command_stops_the_script();
    void command_option_reports_failure_data();
    void command_option_reports_failure();
    void real_decks_upscale_through_the_example_script_data();
    void real_decks_upscale_through_the_example_script();
    void coarse_spe9_deck_runs_in_the_simulator();
    void ntg_script_keeps_the_net_pore_volume();
    void simulation_check_of_the_coarse_spe9_deck();

  private:
    /* Shared by the slots, so files stay from one test to the next until the object goes. */
    QTemporaryDir dir_;
};
