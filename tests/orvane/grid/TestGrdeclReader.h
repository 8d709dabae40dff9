/*
 * Declares the reader's tests as private slots, which Qt Test finds through the meta-object and
 * calls by itself.
 */
#pragma once

#include <QObject>

class TestGrdeclReader : public QObject {
    Q_OBJECT
  private slots:
    /* A slot ending in _data is no test: it fills the table for the slot it is named after, so
       both must be renamed together. */
    void reads_values_data();
    void reads_values();
    void errors_name_file_and_line_data();
    void errors_name_file_and_line();
    void unknown_keywords_are_warned_once();
    void includes_resolve_relative_to_the_including_file();
    void include_errors();
    void includes_are_limited_in_number_and_size();
    void large_arrays_grow_as_values_arrive_data();
    void large_arrays_grow_as_values_arrive();
    void operations_apply_to_boxes();
    void large_arrays_keep_values_and_lines_data();
    void large_arrays_keep_values_and_lines();
    void reads_spe9();
    void reads_spe10_model1();
    void fuzz_findings_data();
    void fuzz_findings();
};
