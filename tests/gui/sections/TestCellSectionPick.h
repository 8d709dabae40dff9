/*
 * Declares the Qt Test slots for picking a section cell, each slot ending in _data feeding rows to
 * its namesake, with init() and cleanup() around every run.
 */
#pragma once
#include <QObject>

class TestCellSectionPick : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void pick_writes_index_along_axis_data();
    void pick_writes_index_along_axis();
    void pick_after_axis_change_uses_new_axis_data();
    void pick_after_axis_change_uses_new_axis();
    void pick_is_clamped_to_cell_count();
    void pick_refreshes_painting();
    void failed_picks_change_nothing_data();
    void failed_picks_change_nothing();
    void deleted_row_or_window_ends_pick_mode();
};
