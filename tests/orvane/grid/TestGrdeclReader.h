#pragma once

#include <QObject>

class TestGrdeclReader : public QObject {
    Q_OBJECT
  private slots:
    void reads_values_data();
    void reads_values();
    void errors_name_file_and_line_data();
    void errors_name_file_and_line();
    void unknown_keywords_are_warned_once();
    void includes_resolve_relative_to_the_including_file();
    void include_errors();
    void operations_apply_to_boxes();
    void reads_spe9();
    void reads_spe10_model1();
    void fuzz_findings_data();
    void fuzz_findings();
};
