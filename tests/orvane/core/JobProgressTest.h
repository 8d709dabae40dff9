#pragma once
#include <QObject>

// Progress reports of running commands: labels, the listener's scale, cancellation at a safe
// point with the model unchanged, reports from worker threads, Ctrl-C.
class JobProgressTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void label_counts_steps_with_separators();
    void cancel_stops_the_command_and_changes_nothing_data();
    void cancel_stops_the_command_and_changes_nothing();
    void uncancelled_command_reports_every_block();
    void workers_advance_without_calling_the_listener();
    void stop_all_cancels_running_and_later_jobs();
};
