#include "TestUpscalingQcWindow.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_gui_init.h"
#include "FakeSimulator.h"
#include "GridCoarseningData.h"
#include "HostFixture.h"
#include "ICommandStub.h"
#include "OQChartExportBar.h"
#include "OQGObjSelector.h"
#include "OQSimulationQcPage.h"
#include "OQUpscalingQcDialog.h"
#include "QcTableView.h"
#include "SGrid.h"
#include "SGridUpgriddingActivityData.h"
#include "ScriptedAnswerer.h"
#include "ScriptedProgress.h"
#include "TestFiles.h"
#include "TestGrids.h"
#include "UpscalingQcTables.h"
#include "XMQShell.h"

using namespace Durvex;

namespace {

// The fine grid "fine" (4 x 4 x 4 cells of 10 x 10 x 1) and the coarse grid "coarse" (2 x 2 x 2
// cells of 20 x 20 x 2) over the same box, with porosity, permeability and facies by layer.
void make_grids() {
    Orvane::SGrid* fine = Test::make_grid("fine", 4, 4, 4);
    Test::add_linear_property(fine, "phi", "porosity", 0, 0, 0.05, 0.1);
    Test::add_linear_property(fine, "k", "permeability", 0, 0, 0, 10);
    Test::add_linear_property(fine, "facies", "indicator", 0, 0, 1, 1);
    Orvane::SGrid* coarse = Orvane::DarezerLib::instance()->add(std::make_unique<Orvane::SGrid>(
        "coarse", Orvane::SGridGeometry::box(2, 2, 2, 20.0, 20.0, 2.0, 1000.0)));
    Test::add_linear_property(coarse, "phi", "porosity", 0, 0, 0.1, 0.125);
    // 2 %, 15 % and 30 % above the fine model's 10 along I, J and K.
    Test::add_linear_property(coarse, "KI", "permeability", 0, 0, 0, 10.2);
    Test::add_linear_property(coarse, "KJ", "permeability", 0, 0, 0, 11.5);
    Test::add_linear_property(coarse, "KK", "permeability", 0, 0, 0, 13);
    Test::add_linear_property(coarse, "facies", "indicator", 0, 0, 2, 1);
}

OQUpscalingQcDialog* open(const Orvane::ICommandStub& args) {
    return OQUpscalingQcDialog::open(args);
}

// The window on the fine permeability against the coarse one along I, J and K.
OQUpscalingQcDialog* open_permeability() {
    return open({{"sgrid", "fine"},
                 {"coarse", "coarse"},
                 {"property", "k"},
                 {"coarse_property", "KI"},
                 {"coarse_property_j", "KJ"},
                 {"coarse_property_k", "KK"}});
}

// "deck_fine", as if read from FINE.DATA in `dir` (two cells in K), and "deck_coarse" merged
// from it; COARSE.DATA beside it for the coarse run.
bool make_deck_grids(const QTemporaryDir& dir) {
    Test::write_file(dir.filePath("FINE.DATA"), "RUNSPEC\nDIMENS\n 1 1 2 /\nSCHEDULE\n");
    Test::write_file(dir.filePath("COARSE.DATA"), "RUNSPEC\nDIMENS\n 1 1 1 /\nSCHEDULE\n");
    Orvane::SGrid* fine = Test::make_grid("deck_fine", 1, 1, 2);
    fine->set_source_deck(dir.filePath("FINE.DATA").toStdString());
    Orvane::SGrid* coarse = Test::make_grid("deck_coarse", 1, 1, 1);
    coarse->set_cell_lineage(Orvane::CellLineage::made_from(
        *fine, {Orvane::SharedPlanes{{0, 0}, {1, 1}}, Orvane::SharedPlanes{{0, 0}, {1, 1}},
                Orvane::SharedPlanes{{0, 0}, {2, 1}}}));
    return true;
}

// Two runs of 3 steps: the coarse one produces 10 % more oil, twice the water, the same gas.
void add_runs(Test::FakeSimulator& flow) {
    for (const QString side : {"FINE", "COARSE"}) {
        const bool coarse = side == "COARSE";
        Test::FakeSimulator::Run r;
        r.add("TIME", "DAYS", {100, 200, 300});
        r.add("FOPR", "STB/DAY", {1000 * (coarse ? 1.1 : 1.0), 1000 * (coarse ? 1.1 : 1.0), 900});
        r.add("FWPR", "STB/DAY", {0, 20 * (coarse ? 2.0 : 1.0), 100 * (coarse ? 2.0 : 1.0)});
        r.add("FGPR", "MSCF/DAY", {500, 500, 450});
        r.add("FPR", "PSIA", {3600, 3500, 3400});
        r.add("WBHP:PROD", "PSIA", {3000, coarse ? 2950.0 : 2900.0, 2800});
        flow.add_run(side, r);
    }
}

template <class T>
T* child(const OQUpscalingQcDialog* d, const char* name) {
    T* w = d->window()->findChild<T*>(name);
    if (!w) qWarning("no child %s", name);
    return w;
}

}  // namespace

void TestUpscalingQcWindow::init() {
    Test::reset_host();
    Durvex_gui_init::initialize();
    make_grids();
}

void TestUpscalingQcWindow::cleanup() {
    for (Orvane::XMQShell* shell : Orvane::XMQShell::shells()) delete shell;
    Durvex_gui_init::terminate();
}

// Opened with both grids and properties, the window runs the check at once and shows it: the two
// histograms (bars of codes for an indicator), the profile of each side, the statistics, and for
// permeability the flow figures, with a choice of the component when there are three.
void TestUpscalingQcWindow::showsTheCheck_data() {
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("coarse");
    QTest::addColumn<int>("components");
    QTest::addColumn<int>("statistics_rows");
    QTest::addColumn<int>("profile_series");
    QTest::addColumn<bool>("flow");
    QTest::newRow("porosity") << "phi"
                              << "phi" << 1 << 8 << 2 << false;
    QTest::newRow("permeability, one name") << "k"
                                            << "KI" << 1 << 8 << 2 << true;
    QTest::newRow("permeability along I, J, K") << "k k k"
                                                << "KI KJ KK" << 3 << 8 << 2 << true;
    // Codes 1 to 4 on the fine side, 1 and 3 on the coarse one.
    QTest::newRow("indicator") << "facies"
                               << "facies" << 1 << 5 << 1 << false;
}

void TestUpscalingQcWindow::showsTheCheck() {
    QFETCH(QString, fine);
    QFETCH(QString, coarse);
    QFETCH(int, components);
    QFETCH(int, statistics_rows);
    QFETCH(int, profile_series);
    QFETCH(bool, flow);
    const QStringList f = fine.split(' '), c = coarse.split(' ');
    Orvane::ICommandStub args{{"sgrid", "fine"},
                              {"coarse", "coarse"},
                              {"property", f[0].toStdString()},
                              {"coarse_property", c[0].toStdString()}};
    if (f.size() == 3)
        for (const char* key : {"property_j", "property_k"}) args.set(key, "k");
    if (c.size() == 3) {
        args.set("coarse_property_j", c[1].toStdString());
        args.set("coarse_property_k", c[2].toStdString());
    }
    OQUpscalingQcDialog* d = open(args);
    QVERIFY2(d->report(), Test::message_dump().c_str());
    QCOMPARE(int(d->report()->comparisons.size()), components);
    QCOMPARE(child<QComboBox>(d, "component_cb")->isVisibleTo(d->window()), components > 1);
    QChart* histogram = child<QChartView>(d, "histogram_view")->chart();
    const bool indicator = fine == "facies";
    QCOMPARE(histogram->series().size(), indicator ? 1 : 2);
    if (indicator)
        QCOMPARE(qobject_cast<QBarSeries*>(histogram->series()[0])->barSets().size(), 2);
    else
        QVERIFY(qobject_cast<QAreaSeries*>(histogram->series()[1]));
    QChart* profile = child<QChartView>(d, "profile_view")->chart();
    QCOMPARE(profile->series().size(), profile_series);
    if (indicator) {
        // The code fractions as stacked bars, a fine and a coarse one per coarse layer (2 of
        // them), one colour per code, and only the codes in the legend.
        auto* bars = qobject_cast<QHorizontalStackedBarSeries*>(profile->series()[0]);
        QVERIFY(bars);
        QCOMPARE(bars->barSets().size(), 4);
        QStringList legend;
        for (QLegendMarker* marker : profile->legend()->markers()) legend << marker->label();
        QCOMPARE(legend, QStringList({"code 1", "code 2", "code 3", "code 4"}));
        for (int k = 0; k < 4; ++k) {
            double sum = 0;
            for (QBarSet* set : bars->barSets()) sum += set->at(k);
            QCOMPARE(sum, 1.0);
        }
    }
    // Every point in view: the value axis spans all the series.
    for (QAbstractSeries* s : indicator ? QList<QAbstractSeries*>() : profile->series()) {
        auto* line = qobject_cast<QLineSeries*>(s);
        QVERIFY(line && line->count() > 0);
        const QAbstractAxis* axis = line->attachedAxes().front();
        const double lo = axis->property("min").toDouble(), hi = axis->property("max").toDouble();
        for (const QPointF& p : line->points())
            QVERIFY2(p.x() >= lo && p.x() <= hi,
                     qPrintable(QString("%1 outside %2 to %3").arg(p.x()).arg(lo).arg(hi)));
    }
    auto* statistics = child<QTableWidget>(d, "statistics_table");
    QCOMPARE(statistics->rowCount(), statistics_rows);
    // Each column about as wide as its texts: a difference stays beside its figure.
    for (int col = 0; col < statistics->columnCount(); ++col) {
        int text = statistics->fontMetrics().horizontalAdvance(
            statistics->horizontalHeaderItem(col)->text());
        for (int row = 0; row < statistics->rowCount(); ++row)
            if (const QTableWidgetItem* item = statistics->item(row, col))
                text = std::max(text, statistics->fontMetrics().horizontalAdvance(item->text()));
        QVERIFY2(statistics->columnWidth(col) <= text + 40,
                 qPrintable(QString("column %1: %2 px for %3 px of text")
                                .arg(col)
                                .arg(statistics->columnWidth(col))
                                .arg(text)));
    }
    QCOMPARE(child<QWidget>(d, "flow_table")->isVisibleTo(d->window()), flow);
    if (!indicator) {
        // The fine mean: 0.175 of porosity, 10 of permeability, with the column's decimals.
        QCOMPARE(statistics->item(0, 0)->text(), QString("mean"));
        QCOMPARE(statistics->item(0, 1)->text(), QString(fine == "phi" ? "0.1750" : "10.00"));
    }
    if (components == 3) {
        // Along K: the coarse 13 against the fine 10.
        child<QComboBox>(d, "component_cb")->setCurrentIndex(2);
        QCOMPARE(statistics->item(0, 2)->text(), QString("13.00"));
    }
}

// The window shrinks to a screen of 800 x 600 with its figures; the on-screen statistics have
// one fixed format for their figures, so a difference that is a rounding zero reads as zero.
void TestUpscalingQcWindow::shrinksAndShowsFixedFigures() {
    OQUpscalingQcDialog* d = open_permeability();
    QVERIFY(d->report());
    const QSize least = d->window()->minimumSizeHint();
    QVERIFY2(least.width() <= 800 && least.height() <= 600,
             qPrintable(QString("%1 x %2").arg(least.width()).arg(least.height())));
    const UpscalingQcTables::Number shown = UpscalingQcTables::fixed({10.0, 13.0, 9.5});
    QCOMPARE(shown(10.0), QString("10.00"));
    QCOMPARE(shown(-4.01356e-11), QString("0.00"));
    QCOMPARE(shown(1234.5678), QString("1234.57"));
    QCOMPARE(UpscalingQcTables::fixed({0.25, 0.0012})(0.0012), QString("0.0012"));
    auto* statistics = child<QTableWidget>(d, "statistics_table");
    for (int row = 0; row + 1 < statistics->rowCount(); ++row)
        for (int col = 1; col < 4; ++col) {
            const QString text = statistics->item(row, col)->text();
            QVERIFY2(!text.contains('e') && text.section('.', 1).size() == 2,
                     qPrintable(QString("row %1 column %2: %3").arg(row).arg(col).arg(text)));
        }
}

// Green within 5 %, amber within 20 %, red beyond.
void TestUpscalingQcWindow::flowDifferencesColouredBySize() {
    OQUpscalingQcDialog* d = open_permeability();
    QVERIFY2(d->report() && d->report()->flow, Test::message_dump().c_str());
    auto* flow = child<QTableWidget>(d, "flow_table");
    QCOMPARE(flow->rowCount(), 3);
    const QString expected[3] = {"+2.00%", "+15.00%", "+30.00%"};
    const QColor colours[3] = {QColor(200, 235, 200), QColor(255, 224, 178), QColor(255, 190, 190)};
    for (int a = 0; a < 3; ++a) {
        QCOMPARE(flow->item(a, 3)->text(), expected[a]);
        QCOMPARE(flow->item(a, 3)->background().color(), colours[a]);
    }
}

// Opened on a coarse grid that carries checks, the window takes the grids and properties of the
// last one; opened on a fine grid, the coarse grid of its upgridding record.
void TestUpscalingQcWindow::proposesTheGridsOfAnEarlierCheck() {
    OQUpscalingQcDialog* first = open(
        {{"sgrid", "fine"}, {"coarse", "coarse"}, {"property", "phi"}, {"coarse_property", "phi"}});
    QVERIFY(first->report());
    OQUpscalingQcDialog* again = open({{"sgrid", "coarse"}});
    QVERIFY2(again->report(), Test::message_dump().c_str());
    QCOMPARE(again->report()->fine_grid, std::string("fine"));
    QCOMPARE(again->report()->comparisons.front().coarse_property, std::string("phi"));
    QCOMPARE(child<QComboBox>(again, "fine_property_i_cb")->currentText(), QString("phi"));

    // A grid made from the fine one by upgridding: proposed as the coarse grid, nothing run yet.
    Orvane::SGrid* made = Orvane::DarezerLib::instance()->add(std::make_unique<Orvane::SGrid>(
        "made", Orvane::SGridGeometry::box(2, 2, 2, 20.0, 20.0, 2.0, 1000.0)));
    auto* groups = new Orvane::GridCoarseningData;
    for (int a = 0; a < 3; ++a) groups->add_modification(a, 1, 4, 2);
    QVERIFY(Orvane::SGridUpgriddingActivityData::create_upgridding_activity(
        Orvane::DarezerLib::instance()->find_sgrid("fine"), made, groups));
    OQUpscalingQcDialog* from_fine = open({{"sgrid", "fine"}});
    QVERIFY(!from_fine->report());
    QCOMPARE(child<Orvane::OQGObjSelector>(from_fine, "coarse_sgrid_selector")->currentText(),
             QString("made"));
}

// A check the host refuses shows nothing, not the figures kept from an earlier one.
void TestUpscalingQcWindow::refusedCheckShowsNoFigures() {
    OQUpscalingQcDialog* d = open(
        {{"sgrid", "fine"}, {"coarse", "coarse"}, {"property", "phi"}, {"coarse_property", "phi"}});
    QVERIFY(d->report());
    auto* coarse_box = child<QComboBox>(d, "coarse_property_i_cb");
    coarse_box->setCurrentIndex(coarse_box->findText("KI"));  // permeability against porosity
    QVERIFY(!d->run_check());
    QVERIFY(!d->report());
    QVERIFY(Test::message_dump().find("not porosity") != std::string::npos);
    QCOMPARE(child<QTableWidget>(d, "statistics_table")->rowCount(), 0);
    QCOMPARE(child<QChartView>(d, "histogram_view")->chart()->series().size(), 0);
    QVERIFY(child<QLabel>(d, "summary_label")->text().startsWith("No figures"));
}

void TestUpscalingQcWindow::argumentsOfAnUpscaleCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");  // key=value pairs, blank-separated; empty: none
    QTest::newRow("porosity") << "orvane on SGrid fine upscale_porosity  fine_region_name top "
                                 "fine_porosity phi Coarse coarse coarse_region_name everywhere "
                                 "coarse_porosity poro mapper \"geometric\" upscaler \"Power\""
                              << "coarse=coarse coarse_property=poro coarse_region=everywhere "
                                 "fine_region=top property=phi sgrid=fine";
    QTest::newRow("permeability tensor")
        << "orvane on SGrid fine upscale_permeability fine_region_name a+b fine_Perm_I kx "
           "fine_Perm_J ky fine_Perm_K kz Coarse c coarse_region_name everywhere coarse_Perm_I PI "
           "coarse_Perm_J PJ coarse_Perm_K PK mapper \"k-constrained geometric\""
        << "coarse=c coarse_property=PI coarse_property_j=PJ coarse_property_k=PK "
           "coarse_region=everywhere property=kx property_j=ky property_k=kz sgrid=fine";
    QTest::newRow("another command") << "orvane on SGrid fine sgrid_fill_layering_info"
                                     << "";
    QTest::newRow("no fine property") << "orvane on SGrid fine upscale_indicator Coarse c "
                                         "coarse_indicator f"
                                      << "";
}

void TestUpscalingQcWindow::argumentsOfAnUpscaleCommand() {
    QFETCH(QString, command);
    QFETCH(QString, expected);
    const std::optional<Orvane::ICommandStub> args =
        OQUpscalingQcDialog::arguments_for(command.toStdString() + '\0');
    QCOMPARE(bool(args), !expected.isEmpty());
    if (!args) return;
    QStringList got;
    for (const char* key :
         {"coarse", "coarse_property", "coarse_property_j", "coarse_property_k", "coarse_region",
          "fine_region", "mapper", "property", "property_j", "property_k", "sgrid"}) {
        std::string v;
        if (args->get(key, v))
            got << QString("%1=%2").arg(key, QString::fromStdString(v).replace(' ', '_'));
    }
    QCOMPARE(got.join(' '), expected);
}

// "Save Numbers..." under the statistics writes them with the flow figures, tab-separated.
void TestUpscalingQcWindow::exportsTheFigures() {
    OQUpscalingQcDialog* d = open(
        {{"sgrid", "fine"}, {"coarse", "coarse"}, {"property", "k"}, {"coarse_property", "KI"}});
    QVERIFY(d->report());
    QTemporaryDir dir;
    const QString path = dir.filePath("figures.txt");
    Test::ScriptedAnswerer answers;
    answers.file_answers.push_back(path.toStdString());
    // Three of the check, two of the simulation page (its curves and its table).
    const QList<OQChartExportBar*> bars = d->window()->findChildren<OQChartExportBar*>();
    QCOMPARE(bars.size(), 5);
    OQChartExportBar* figures = nullptr;
    for (OQChartExportBar* b : bars)
        if (b->baseName().endsWith("_figures")) figures = b;
    QVERIFY(figures);
    figures->tableButton()->click();
    QCOMPARE(answers.file_requests.front(), std::string("qc_coarse_KI_figures.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.front(), QString("figure\tfine k\tcoarse KI\tdifference"));
    QCOMPARE(lines.size(), 1 + 8 + 3);
    QVERIFY(lines[1].startsWith("mean\t10\t10.199999809265137\t"));
    const QStringList k = lines.back().split('\t');
    QCOMPARE(k.size(), 4);
    QCOMPARE(k[0], QString("effective permeability along K"));
    QVERIFY2(std::abs(k[1].toDouble() - 10) < 1e-8 && std::abs(k[3].toDouble() - 0.02) < 1e-6,
             qPrintable(lines.back()));
}

// Check uses the mapper recorded with the coarse property, not the one the grids would propose
// (parametric, with an upgridding record), and sends no mapper of its own.
void TestUpscalingQcWindow::checksWithTheRecordedMapper() {
    Orvane::SGrid* fine = Orvane::DarezerLib::instance()->find_sgrid("fine");
    Orvane::SGrid* coarse = Orvane::DarezerLib::instance()->find_sgrid("coarse");
    auto* groups = new Orvane::GridCoarseningData;
    for (int a = 0; a < 3; ++a) groups->add_modification(a, 1, 4, 2);
    QVERIFY(Orvane::SGridUpgriddingActivityData::create_upgridding_activity(fine, coarse, groups));
    coarse->find_property("phi")->set_upscaling_mapper("geometric");
    OQUpscalingQcDialog* d = open(
        {{"sgrid", "fine"}, {"coarse", "coarse"}, {"property", "phi"}, {"coarse_property", "phi"}});
    QVERIFY2(d->report(), Test::message_dump().c_str());
    QCOMPARE(d->report()->mapper, std::string("geometric"));
    QVERIFY(d->run_check());
    QCOMPARE(d->report()->mapper, std::string("geometric"));
    QVERIFY(child<QLabel>(d, "summary_label")->text().endsWith("geometric mapper"));
    for (const std::string& command : Test::commands())
        QVERIFY2(command.find("mapper") == std::string::npos, command.c_str());
}

// A fine layer that seals: neither model flows along K, shown as "no flow" in green (they
// agree), not as a difference from noise; along I the difference stays.
void TestUpscalingQcWindow::showsNoFlow() {
    Orvane::SGrid* fine = Orvane::DarezerLib::instance()->find_sgrid("fine");
    Orvane::SGrid* coarse = Orvane::DarezerLib::instance()->find_sgrid("coarse");
    Orvane::GridProperty* k = fine->find_property("k");
    Orvane::GridProperty* kk = coarse->find_property("KK");
    for (size_t c = 0; c < 16; ++c) k->values()[16 + c] = 0;  // the second fine layer
    for (size_t c = 0; c < 4; ++c) kk->values()[c] = 0;       // the first coarse layer
    OQUpscalingQcDialog* d = open_permeability();
    QVERIFY2(d->report() && d->report()->flow, Test::message_dump().c_str());
    auto* flow = child<QTableWidget>(d, "flow_table");
    QCOMPARE(flow->item(2, 3)->text(), QString("no flow"));
    QCOMPARE(flow->item(2, 3)->background().color(), QColor(200, 235, 200));
    QCOMPARE(flow->item(0, 3)->text(), QString("+36.00%"));  // 10.2 against 7.5
    QCOMPARE(flow->item(0, 3)->background().color(), QColor(255, 190, 190));
}

// The window shows the fine cells used against the active ones and the active coarse cells
// without a value, amber with the first cells named when the check left any out.
void TestUpscalingQcWindow::showsTheCellsUsed_data() {
    QTest::addColumn<bool>("empty_cell");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("complete") << false
                              << "Fine cells used: 64 of 64 active; active coarse cells without a "
                                 "value: 0 of 8"
                              << "" << QColor(200, 235, 200);
    QTest::newRow("a coarse cell without a value")
        << true << "Fine cells used: 64 of 64 active; active coarse cells without a value: 1 of 8"
        << "Coarse cells without a value: 1 cell: (2, 2, 1)" << QColor(255, 224, 178);
}

void TestUpscalingQcWindow::showsTheCellsUsed() {
    QFETCH(bool, empty_cell);
    QFETCH(QString, label);
    QFETCH(QString, cells);
    QFETCH(QColor, colour);
    Orvane::GridProperty* phi =
        Orvane::DarezerLib::instance()->find_sgrid("coarse")->find_property("phi");
    if (empty_cell) phi->values()[3] = phi->no_data_value();
    OQUpscalingQcDialog* d = open(
        {{"sgrid", "fine"}, {"coarse", "coarse"}, {"property", "phi"}, {"coarse_property", "phi"}});
    QVERIFY2(d->report(), Test::message_dump().c_str());
    auto* shown = child<QLabel>(d, "coverage_label");
    QVERIFY(shown->isVisibleTo(d->window()));
    QCOMPARE(shown->text(), label);
    QCOMPARE(shown->toolTip(), cells);
    QCOMPARE(shown->palette().color(QPalette::Window), colour);
}

// The Simulation tab runs both decks (the fine one from the coarse grid's lineage, the coarse one
// named), draws each series fine against coarse and colours each error by size.
void TestUpscalingQcWindow::simulationPageComparesTheRuns_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("measure");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("oil produced, +10 %") << 0 << "oil produced" << QcTableView::fair;
    QTest::newRow("water produced, twice") << 1 << "water produced" << QcTableView::poor;
    QTest::newRow("gas produced, the same") << 2 << "gas produced" << QcTableView::good;
    QTest::newRow("field pressure, the same") << 8 << "field pressure (RMS)" << QcTableView::good;
}

void TestUpscalingQcWindow::simulationPageComparesTheRuns() {
    QFETCH(int, row);
    QFETCH(QString, measure);
    QFETCH(QColor, colour);
    QTemporaryDir dir;
    QVERIFY(make_deck_grids(dir));
    Test::FakeSimulator flow(dir.filePath("sim"));
    add_runs(flow);
    flow.install();
    OQUpscalingQcDialog* d = open({{"sgrid", "deck_fine"}, {"coarse", "deck_coarse"}});
    d->tabs()->setCurrentWidget(d->simulation_page());
    auto* deck = child<QLineEdit>(d, "coarse_deck_edit");
    deck->setText(dir.filePath("COARSE.DATA"));
    QCOMPARE(QString::fromStdString(d->simulation_page()->command()),
             "orvane on SGrid deck_coarse simulation_qc coarse_deck \"" +
                 dir.filePath("COARSE.DATA") + "\"");
    QTest::mouseClick(child<QPushButton>(d, "simulate_button"), Qt::LeftButton);
    QVERIFY(d->simulation_page()->report());

    auto* curves = child<QComboBox>(d, "curve_cb");
    QStringList names;
    for (int i = 0; i < curves->count(); ++i) names << curves->itemText(i);
    QCOMPARE(names, (QStringList{"oil rate", "water rate", "gas rate", "water cut", "gas-oil ratio",
                                 "field pressure", "BHP PROD"}));
    curves->setCurrentIndex(6);
    QChart* chart = child<QChartView>(d, "simulation_chart_view")->chart();
    const QList<QAbstractSeries*> series = chart->series();
    QCOMPARE(series.size(), 2);
    const auto* fine = qobject_cast<QLineSeries*>(series[0]);
    const auto* coarse = qobject_cast<QLineSeries*>(series[1]);
    QVERIFY(fine && coarse);
    QCOMPARE(fine->points(), (QList<QPointF>{{100, 3000}, {200, 2900}, {300, 2800}}));
    QCOMPARE(coarse->at(1), QPointF(200, 2950));
    QCOMPARE(fine->name(), QString("fine"));
    QCOMPARE(coarse->name(), QString("coarse"));

    // Totals: 3 phases; RMS: 3 rates, water cut, gas-oil ratio, pressure, one well; one day.
    auto* table = child<QTableWidget>(d, "simulation_table");
    QCOMPARE(table->rowCount(), 3 + 7 + 1);
    QCOMPARE(table->item(row, 0)->text(), measure);
    QCOMPARE(table->item(row, 4)->background().color(), colour);
    // Oil over (0, 300]: fine 100 x (1000 + 1000 + 900), coarse 100 x (1100 + 1100 + 900).
    QCOMPARE(table->item(0, 4)->text(), QString("+6.90%"));
    QCOMPARE(table->item(0, 5)->text(), QString("fair"));

    // A window opened later shows the grid's last check without running it again.
    for (Orvane::XMQShell* shell : Orvane::XMQShell::shells()) delete shell;
    flow.install("exit 9");
    OQUpscalingQcDialog* again = open({{"sgrid", "deck_fine"}, {"coarse", "deck_coarse"}});
    QVERIFY(again->simulation_page()->report());
    QCOMPARE(child<QTableWidget>(again, "simulation_table")->rowCount(), 11);
}

// Cancel in the host's progress stops the simulator and leaves the page without figures.
void TestUpscalingQcWindow::simulationPageCancelled() {
    QTemporaryDir dir;
    QVERIFY(make_deck_grids(dir));
    Test::FakeSimulator flow(dir.filePath("sim"));
    add_runs(flow);
    flow.install("echo 'Report step  0/10 at day 0/100'\nexec sleep 60");
    OQUpscalingQcDialog* d = open({{"sgrid", "deck_fine"}, {"coarse", "deck_coarse"}});
    child<QLineEdit>(d, "coarse_deck_edit")->setText(dir.filePath("COARSE.DATA"));
    Test::ScriptedProgress progress(2);
    QVERIFY(!d->simulation_page()->run_check());
    QVERIFY(progress.cancelled());
    QVERIFY(!d->simulation_page()->report());
    QCOMPARE(child<QTableWidget>(d, "simulation_table")->rowCount(), 0);
    QCOMPARE(child<QChartView>(d, "simulation_chart_view")->chart()->series().size(), 0);
    QVERIFY(child<QLabel>(d, "simulation_summary_label")->text().contains("did not run"));
}
