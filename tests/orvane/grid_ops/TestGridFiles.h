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
    void fill_layering_data();
    void fill_layering();
    void fill_layering_refusals_data();
    void fill_layering_refusals();

  private:
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }
    QTemporaryDir dir_;
};
