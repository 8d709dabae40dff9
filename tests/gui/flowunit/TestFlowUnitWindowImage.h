#pragma once
#include <QObject>

// The window as a user sees it after an update with two property panels and one ratio panel;
// with DURVEX_FLOWUNIT_IMAGE_DIR set, the images are written there.
class TestFlowUnitWindowImage : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void colouredTableAfterUpdate();
    void advancedGrowsTheWindow();
};
