/*
 * Declares a Qt Test class whose private slots are found and run through the meta-object, in the
 * order they stand here. initTestCase() runs once before the others, while init() and cleanup()
 * run around each test and each of its data rows.
 */
#pragma once
#include <QObject>

class TestSectionMergeDialog : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void command_data();
    void command();
    void refusals_data();
    void refusals();
    void copied_property_values_data();
    void copied_property_values();
    void emptied_percentile_field_data();
    void emptied_percentile_field();
    void unit_groups_inside_units_pass();

    void painting_and_unpainting();
    void axis_change_repaints_and_refits();
    void painting_without_grid_warns();
    void ok_apply_cancel();
    void apply_then_ok_makes_two_grids_data();
    void apply_then_ok_makes_two_grids();

    void row_from_and_to_push_each_other();
    void row_step_and_reference_follow_section();
    void row_update_max_and_set_min();
    void rows_added_and_removed();
    void rows_refit_to_grid_nodes();
    /* Qt Test pairs the two by name alone: the slot ending in _data fills the table that its
       namesake fetches from, so both have to be renamed together. */
    void row_refit_data();
    void row_refit();
    void single_cell_axis_is_refused();

    void init_without_widgets_reports_internal_error();
    void init_ignores_unknown_and_non_grid_names();
    void common_check_messages();
    void new_name_proposal();
    void defaults();
    void region_mode_rules_data();
    void region_mode_rules();
    void help_topic();
    void advanced_area_restores_size();
    void axis_labels_map_to_directions();
};
