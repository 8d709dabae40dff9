/*
 * Declares a Qt Test fixture in which a slot ending in _data fills the rows that the slot of the
 * same name without the suffix then runs on. The slots share one temporary directory, which lives
 * as long as the test object.
 */
#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <string>

// Files of real models: map keywords, the simulator's binary grid and INIT files, and export
// under chosen keywords.
class TestModelFiles : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void map_keywords_are_read_data();
    void map_keywords_are_read();
    void map_keywords_follow_new_grids_and_files();
    void egrid_reads_every_layout_data();
    void egrid_reads_every_layout();
    void egrid_faults_name_record_and_offset_data();
    void egrid_faults_name_record_and_offset();
    void egrid_import_refusals_data();
    void egrid_import_refusals();
    void egrid_export_replaces_the_init_beside();
    void egrid_writer_refuses_counts_the_file_cannot_hold();
    void egrid_export_is_read_by_the_simulator_reader();
    void egrid_export_reads_back_data();
    void egrid_export_reads_back();
    void egrid_export_refusals_data();
    void egrid_export_refusals();
    void export_under_chosen_keywords_data();
    void export_under_chosen_keywords();
    void export_keyword_refusals_data();
    void export_keyword_refusals();
    void proposed_keywords_data();
    void proposed_keywords();
    void unit_colours_follow_the_grid();

  private:
    // Only builds the path and creates no file. A name used by two slots gives the same file,
    // since dir_ is not renewed between them.
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }
    QTemporaryDir dir_;
};
