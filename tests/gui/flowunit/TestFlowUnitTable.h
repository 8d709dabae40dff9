/*
 * Declares the Qt Test class for the flow unit table; Qt calls the private slots in declaration
 * order and repeats a test for each row its _data slot adds, with init and cleanup around each
 * run.
 */
#pragma once
#include <QObject>

class TestFlowUnitTable : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void columnBlocks_data();
    void columnBlocks();
    void panelsFollowTheColumns();
    void statisticsAgainstTheLibrary();
    void powerAsTyped();
    void ratioStatistics();
    void cancelledUpdateKeepsTheRestToDo();
    void cellTexts_data();
    void cellTexts();
    void parityColours();
    void textColour_data();
    void textColour();
    void symmetricRange_data();
    void symmetricRange();
    void differenceAndPropertyColours();
    void clipAttributes_data();
    void clipAttributes();
};
