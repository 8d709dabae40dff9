/*
 * Checks the slice view by sending it mouse events and comparing its cell colours, cell rectangles
 * and status text.
 */
#pragma once

#include <QObject>

class TestGridSliceView : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    /* Qt Test calls this before every data row, so no objects, tool or selection carry over. */
    void init();
    void colours_sections_and_legend();
    void percentile_clips();
    void hover_names_the_cell_data();
    void hover_names_the_cell();
    void click_delivers_a_pick_to_the_tool_data();
    void click_delivers_a_pick_to_the_tool();
    void follows_grid_changes_and_deletion();
    void a_fault_offsets_the_section();
    void map_is_north_up_in_map_units();
    void hover_text_follows_what_is_shown();
    void wheel_zooms_and_dragging_pans();
    void real_models_show_data();
    void real_models_show();
};
