/*
 * Measures and grabs the resizing windows with "Advanced" open.
 */
#pragma once
#include <QObject>

class TestResizeWindowImage : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void advanced_area_open_data();
    void advanced_area_open();
};
