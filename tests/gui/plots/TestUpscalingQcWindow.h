/*
 * Declares the Qt Test slots for the upscaling check window and the simulation page. Each slot
 * ending in _data fills the rows of the slot it is named after; init and cleanup run around every
 * row.
 */
#pragma once
#include <QObject>

class TestUpscalingQcWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void showsTheCheck_data();
    void showsTheCheck();
    void shrinksAndShowsFixedFigures();
    void flowDifferencesColouredBySize();
    void proposesTheGridsOfAnEarlierCheck();
    void refusedCheckShowsNoFigures();
    void argumentsOfAnUpscaleCommand_data();
    void argumentsOfAnUpscaleCommand();
    void exportsTheFigures();
    void checksWithTheRecordedMapper();
    void showsNoFlow();
    void showsTheCellsUsed_data();
    void showsTheCellsUsed();
    void simulationPageComparesTheRuns_data();
    void simulationPageComparesTheRuns();
    void simulationPageCancelled();
};
