/*
 * Declares slots that Qt Test finds through the meta-object and runs itself: init before each test
 * and data row, and each slot ending in _data to fill the rows of its namesake.
 */
#pragma once

#include <QObject>

class TestSGridSubdivide : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void geometry_data();
    void geometry();
    void thickness_along_pillar_or_vertical_data();
    void thickness_along_pillar_or_vertical();
    void children_inherit_values_regions_and_units_data();
    void children_inherit_values_regions_and_units();
    void fault_blocks();
    void dialog_lines_data();
    void dialog_lines();
    void refusals_leave_the_model_unchanged_data();
    void refusals_leave_the_model_unchanged();
};
