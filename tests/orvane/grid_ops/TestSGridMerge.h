/*
 * Declares a Qt Test fixture for merging grid cells, in which slots ending in _data supply the
 * rows for their namesakes and init() runs before each row.
 */
#pragma once

#include <QObject>

class TestSGridMerge : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void geometry_data();
    void geometry();
    void property_values_data();
    void property_values();
    void large_grid_data();
    void large_grid();
    void region_modes_data();
    void region_modes();
    void fault_blocks_data();
    void fault_blocks();
    void units_and_dialog_lines_data();
    void units_and_dialog_lines();
    void refusals_leave_the_model_unchanged_data();
    void refusals_leave_the_model_unchanged();
};
