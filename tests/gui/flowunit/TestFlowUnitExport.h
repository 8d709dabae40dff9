/*
 * Declares the Qt Test slots that check the flow unit text export.
 */
#pragma once
#include <QObject>

class TestFlowUnitExport : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void noPanelsAppendedTwice();
    void panelsAlignWithTheirColumns();
    void cancelledOrUnwritable();
};
