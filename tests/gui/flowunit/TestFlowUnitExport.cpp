/*
 * Checks the text report that saveUpgridding2Txt writes, by reading the file back and comparing
 * its bytes. Each test builds a small grid, puts a widget on it and queues file names in a
 * ScriptedAnswerer, which must happen before the save that asks for them. The tests cover a report
 * without panels, one whose property and ratio panels must line up with their columns, and saves
 * that leave no file. Widget and host state are cleared around each test.
 */
#include "TestFlowUnitExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "FlowUnitFixture.h"
#include "HostFixture.h"
#include "OQFlowUnitPropertyPanel.h"
#include "OQFlowUnitRatioPanel.h"
#include "OQFlowUnitWidget.h"
#include "OQGObjContextSelector.h"
#include "SGrid.h"
#include "ScriptedAnswerer.h"
#include "TestGrids.h"
#include "UpscalerTypes.h"

using namespace Durvex;
using namespace Durvex::Test;

namespace {
// Held outside the tests because a failing QCOMPARE or QVERIFY returns at once from the test
// function; cleanup still runs then and can delete the widget.
OQFlowUnitWidget* g_widget = nullptr;

// A file that cannot be opened reads as empty, so a report that was not written shows up as a
// failed comparison.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Qt emits textActivated for a choice by the user, not for setCurrentIndex, so the signal is sent
// by hand to reach the slots connected to it. A text that is not listed gives index -1 and clears
// the selection.
void choose(QComboBox* combo, const QString& text) {
    combo->setCurrentIndex(combo->findText(text));
    emit combo->textActivated(text);
}
}  // namespace

void TestFlowUnitExport::init() {
    reset_host();
}

void TestFlowUnitExport::cleanup() {
    delete g_widget;
    g_widget = nullptr;
    reset_host();
}

void TestFlowUnitExport::noPanelsAppendedTwice() {
    make_units_grid("g", {2, 1});
    g_widget = make_widget("g");
    set_units(g_widget, {1, 1, 2});
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    ScriptedAnswerer answerer;
    // One answer for each of the two saves; both name the same file.
    answerer.file_answers = {path.toStdString(), path.toStdString()};
    g_widget->saveUpgridding2Txt();
    g_widget->saveUpgridding2Txt();
    QCOMPARE(answerer.file_requests.front(), std::string("flow_unit_analysis_g.txt"));
    const QByteArray report =
        "Flow Unit Analysis for grid g\n"
        "Original number of layers:\t3\n"
        "Number of flow units:\t2\n"
        "\n"
        "\tProperty:\t\n"
        "\tRegion:\t\n"
        "\tMethod:\t\n"
        "Layer\tFlow Unit\tStratigraphic Unit\n"
        "1\t1\tU1\t\n"
        "2\t1\tU1\t\n"
        "3\t2\tU2\t\n"
        "\n";
    // The second save appends to the first, so the file holds the whole report twice, header
    // included.
    QCOMPARE(read(path), report + report);
}

void TestFlowUnitExport::panelsAlignWithTheirColumns() {
    Orvane::SGrid* grid = make_units_grid("g", {2});
    add_linear_property(grid, "depth", "none", 0, 0, 1, 1);  // 1 and 2 in the two layers
    g_widget = make_widget("g");
    g_widget->propertySpinBox()->setValue(2);
    g_widget->ratioSpinBox()->setValue(1);
    OQFlowUnitPropertyPanel* first = g_widget->getPropertyPanel(0);
    choose(first->propertySelector(), "depth");
    choose(first->averagingComboBox(), QString::fromStdString(MedianUpscalerType::type()));
    // The second panel keeps its initial property, which the report shows as poro; just its power
    // is changed.
    OQFlowUnitPropertyPanel* second = g_widget->getPropertyPanel(1);
    second->powerLineEdit()->setText("0.5");
    OQFlowUnitRatioPanel* ratio = g_widget->getRatioPanel(0);
    choose(ratio->overPropertySelector(), "perm");
    ratio->volumeCheckBox()->setChecked(false);
    g_widget->updateStatistics();

    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    ScriptedAnswerer answerer;
    answerer.file_answers = {path.toStdString()};
    g_widget->saveUpgridding2Txt();
    const QList<QByteArray> lines = read(path).split('\n');
    QCOMPARE(lines.size(), 12);  // ten lines, the empty last one, and the end
    QCOMPARE(lines[4],
             QByteArray("\tProperty:\tdepth\t \t \t \tporo\t \t \t \tporo\t \\ \tperm\t \t"));
    QCOMPARE(lines[5], QByteArray("\tRegion:\teverywhere\t \t \t \teverywhere\t \t \t \teverywhere"
                                  "\t \t \t \t"));
    QCOMPARE(lines[6], QByteArray("\tMethod:\tMedian\t\t \t \tPower:0.5\tcell volume weighted\t \t "
                                  "\tPower:1\t\t \t \t"));
    // Two property panels and one ratio panel give three blocks of four columns between the flow
    // unit and the stratigraphic unit.
    QCOMPARE(lines[7], QByteArray("Layer\tFlow Unit\t" +
                                  QByteArray("Layer Mean\tFlow Unit mean\t% Difference\t"
                                             "Heterogeneity\t")
                                      .repeated(3) +
                                  "Stratigraphic Unit"));
    // Every layer its own flow unit, a constant value per layer: known statistics.
    QVERIFY(lines[8].startsWith("1\t1\t1\t1\t0.00\t0\t"));
    QVERIFY(lines[9].startsWith("2\t2\t2\t2\t0.00\t0\t"));
    QVERIFY(lines[9].endsWith("\tU1\t"));
    // Fifteen tabs: one each after the layer and the flow unit, twelve for the three panels of
    // four columns, and one after the stratigraphic unit.
    QCOMPARE(lines[9].count('\t'), 1 + 14);
    QCOMPARE(lines[10], QByteArray());
}

void TestFlowUnitExport::cancelledOrUnwritable() {
    make_units_grid("g", {2});
    g_widget = make_widget("g");
    QTemporaryDir dir;
    ScriptedAnswerer answerer;
    g_widget->saveUpgridding2Txt();  // cancelled: no answer queued
    QVERIFY(QDir(dir.path()).isEmpty());

    // Opening a file for writing does not create its folder, so the absent "missing" folder makes
    // the open fail.
    const QString path = dir.filePath("missing/out.txt");
    answerer.file_answers = {path.toStdString()};
    g_widget->saveUpgridding2Txt();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QString::fromStdString(messages_at(Orvane::MessageLevel::Error).back()),
             QString("Cannot open the file %1 for writing.\n").arg(path));
}
