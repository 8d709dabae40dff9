/*
 * Declares Qt Test slots for a flow unit dialog: the framework runs initTestCase once, init and
 * cleanup around each test function, and a test once per row that the slot of the same name plus
 * _data supplies.
 */
#pragma once
#include <QObject>

class TestFlowUnitDialog : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowAndDefaults();
    void hiddenTexts_data();
    void hiddenTexts();
    void initWithoutWidget();
    void coarseningCommand_data();
    void coarseningCommand();
    void cancelledApplySendsNothing_data();
    void cancelledApplySendsNothing();
    void dialogModeBuildsTheGrid();
    void emptiedPercentageField();
    void typedNameIsKeptAndCheckedAtApply();
    void editModeRecordsAndExtends_data();
    void editModeRecordsAndExtends();
    void editModeProposesNoName();
    void editModeRefusesAnotherKind();
    void okCancelHelp();
    void escapeClosesTheWindow();
    void advancedSection();
};
