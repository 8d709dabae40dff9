/*
 * Declares a Qt Test class whose private slots run in the order declared, with init and cleanup
 * around each run and _data slots supplying rows to their namesakes.
 */
#pragma once
#include <QObject>

class TestFlowUnitPanels : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void methodsFromTheLibrary();
    void powerCheck_data();
    void powerCheck();
    void powerReportedOnce_data();
    void powerReportedOnce();
    void criterionValueFromTheGrid();
    void groupingRefusals_data();
    void groupingRefusals();
    void groupingApplied();
    void colormapFollowsTheStyle();
};
