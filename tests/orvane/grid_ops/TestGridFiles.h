/*
 * Declares the tests for the grid file commands; QtTest calls a slot ending in _data to fill the
 * rows for the slot of the same name, and runs init before each row.
 */
#pragma once

#include <QObject>
#include <QTemporaryDir>

class TestGridFiles : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void round_trip();
    void real_deck_merges_and_round_trips();
    void import_refusals_leave_the_model_unchanged_data();
    void import_refusals_leave_the_model_unchanged();
    void export_refusals();
    void failed_export_keeps_the_old_files_data();
    void failed_export_keeps_the_old_files();
    void export_beyond_the_file_size_limit_keeps_the_old_file();
    void deck_shortened_while_read();
    void special_files_are_refused_data();
    void special_files_are_refused();
    void export_through_a_symbolic_link_data();
    void export_through_a_symbolic_link();
    void export_to_a_missing_folder_starts_no_work_data();
    void export_to_a_missing_folder_starts_no_work();
    void fill_layering_data();
    void fill_layering();
    void fill_layering_refusals_data();
    void fill_layering_refusals();

  private:
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }
    /* Lives as long as the test object, so files written by one test are still there in the next. */
    QTemporaryDir dir_;
};
