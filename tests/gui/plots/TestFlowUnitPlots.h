/*
 * Qt Test finds these private slots through the meta-object and runs the tests in declaration
 * order.
 */
#pragma once
#include <QObject>

class TestFlowUnitPlots : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void seriesOfASmallGrid();
    void legendNamesEachCurveOnce();
    /* Each row added here runs profileAxisOnRoundTicks() once, between its own init() and
       cleanup(). */
    void profileAxisOnRoundTicks_data();
    void profileAxisOnRoundTicks();
    void profileAxisNamesTheUnit_data();
    void profileAxisNamesTheUnit();
    void followsTheFlowUnits();
    void onePlotPerPanel();
    void emptyLayerBreaksTheProfile();
    void doubleClickMakesThatManyUnits();
    void exportFiles_data();
    void exportFiles();
    void closesWithTheAnalysis();
    void windowImage();
};
