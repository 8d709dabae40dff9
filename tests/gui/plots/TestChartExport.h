/*
 * Declares a Qt Test class whose private slots are run through the meta-object, with init and
 * cleanup around each data row.
 */
#pragma once
#include <QObject>

class TestChartExport : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void picturesOfAChart_data();
    void picturesOfAChart();
    void tableHasHeaderAndKeepsColumns();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void barAsksForAFileWithTheProposedName_data();
    void barAsksForAFileWithTheProposedName();
};
