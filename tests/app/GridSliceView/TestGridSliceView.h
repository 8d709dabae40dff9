#pragma once

#include <QObject>

class TestGridSliceView : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void colours_sections_and_legend();
    void percentile_clips();
    void hover_names_the_cell_data();
    void hover_names_the_cell();
    void click_delivers_a_pick_to_the_tool_data();
    void click_delivers_a_pick_to_the_tool();
    void follows_grid_changes_and_deletion();
};
