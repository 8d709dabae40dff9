#pragma once

#include <QObject>
#include <QTemporaryDir>

// Long grid commands report their progress and stop when cancelled, at any report, with the
// model and the files exactly as they were.
class TestCommandProgress : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void commands_report_and_cancel_cleanly_data();
    void commands_report_and_cancel_cleanly();

  private:
    std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }
    QTemporaryDir dir_;
};
