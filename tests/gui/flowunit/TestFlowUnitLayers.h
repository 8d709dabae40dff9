/*
 * Declares the slots for the layer and flow unit tests; Qt Test calls init and cleanup around each
 * run, which means once per row for data-driven tests.
 */
#pragma once
#include <QObject>

class TestFlowUnitLayers : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void rowsFollowStratigraphicUnits();
    void insertAndMergeByKeys();
    void buttonStates_data();
    void buttonStates();
    void queriesOutsideTheTable();
    void gridWithoutUnits_data();
    void gridWithoutUnits();
    void resetAsksFirst();
    void insertAndMergeAfterRenumbering_data();
    void insertAndMergeAfterRenumbering();
    void checkUpgridding_data();
    void checkUpgridding();
};
