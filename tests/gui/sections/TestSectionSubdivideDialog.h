/*
 * Declares the test slots for the subdivide dialog; init() and cleanup() run around each data row,
 * and a _data slot fills the table of its namesake.
 */
#pragma once
#include <QObject>

class TestSectionSubdivideDialog : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void command_data();
    void command();
    void refusals_data();
    void refusals();
    void painting();
    void stratigraphy_choices_per_axis();
    void layered_grid_proposals_on_k_data();
    void layered_grid_proposals_on_k();
    void thickness_stays_without_layering();
    void rows_keep_single_cells_and_refit();
    void window_and_help();
};
