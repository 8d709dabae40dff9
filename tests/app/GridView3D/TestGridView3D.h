#pragma once
#include <QObject>

// The 3-D view drawn in a real OpenGL window, checked on the pixels read back.
class TestGridView3D : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cell_shows_its_scale_colour_data();
    void cell_shows_its_scale_colour();
    void fault_offsets_the_picture();
    void range_hides_the_other_cells_data();
    void range_hides_the_other_cells();
    void inactive_cells_hidden_or_as_wire_frame();
    void map_axes_turn_the_picture();
    void painted_sections_show();
    void pick_returns_the_cell_under_the_mouse_data();
    void pick_returns_the_cell_under_the_mouse();
    void second_grid_beside_or_over();
    void real_models_show_data();
    void real_models_show();
};
