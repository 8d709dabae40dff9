/*
 * Tests the resizing dialogs over several axes, where one command feeds the next.
 */
#pragma once
#include <QObject>

class TestResizeChain : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void coarsen_then_refine_along_several_axes();
    void chain_names_data();
    void chain_names();
    /* Qt Test finds data slots by name, so each test that shares the upscale/downscale rows needs
       its own forwarding slot. */
    void refused_command_records_nothing_data() { chain_names_data(); }
    void refused_command_records_nothing();
    void names_are_kept_as_typed_data() { chain_names_data(); }
    void names_are_kept_as_typed();
    void escape_closes_the_window_data() { chain_names_data(); }
    void escape_closes_the_window();
};
