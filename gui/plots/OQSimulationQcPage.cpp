/*
 * Runs a simulator comparison of a coarse grid with its fine one through a text command and shows
 * the outcome as a curve and a table. The command's result is not returned directly: it is picked
 * up afterwards from an activity recorded on the grid, which is also how an earlier comparison
 * reappears when the grid is chosen. The page keeps its own copy in report_, and show_report
 * rebuilds the display from it, ending with show_curve. An empty report_ is a normal state that
 * each display step handles.
 */
#include "OQSimulationQcPage.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPen>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ChartAxes.h"
#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_gui_init.h"
#include "Logger.h"
#include "OQChartExportBar.h"
#include "QcTableView.h"
#include "SGrid.h"
#include "SimulationQcActivityData.h"
#include "SimulationQcTables.h"
#include "UpscalingQcTables.h"

namespace Durvex {

namespace {

const QColor kFine(31, 119, 180), kCoarse(230, 120, 20);

// Null when the grid is not found, has no such activity or has one of another type. The report
// belongs to the record on the grid, so the callers copy it instead of keeping the pointer.
const SimulationQcReport* recorded(const QString& grid) {
    const Orvane::SGrid* g = Orvane::DarezerLib::instance()->find_sgrid(grid.toStdString());
    auto* record = g ? dynamic_cast<const SimulationQcActivityData*>(
                           g->find_activity(SimulationQcActivityData::record_name))
                     : nullptr;
    return record ? &record->report() : nullptr;
}

// Makes one series and widens lo and hi by its values, so that calls in turn collect a common
// range. It stops at the shorter of the two vectors. The caller takes over the series.
QLineSeries* line(const QString& name, const std::vector<double>& time,
                  const std::vector<double>& values, const QPen& pen, double& lo, double& hi) {
    auto* series = new QLineSeries;
    series->setName(name);
    series->setPen(pen);
    for (size_t n = 0; n < time.size() && n < values.size(); ++n) {
        series->append(time[n], values[n]);
        lo = std::min(lo, values[n]);
        hi = std::max(hi, values[n]);
    }
    return series;
}

}  // namespace

OQSimulationQcPage::OQSimulationQcPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Coarse deck"), this));
    deck_edit_ = new QLineEdit(this);
    deck_edit_->setObjectName("coarse_deck_edit");
    deck_edit_->setPlaceholderText(tr("the deck last written for the coarse grid"));
    deck_edit_->setToolTip(
        tr("The coarse grid's simulation deck; empty: the one File > Export Coarse Deck... or "
           "export_deck last wrote. The fine deck is the one the fine grid was read from."));
    row->addWidget(deck_edit_, 1);
    run_button_ = new QPushButton(tr("Run in the Simulator"), this);
    run_button_->setObjectName("simulate_button");
    run_button_->setToolTip(
        tr("Run flow on the fine and the coarse deck and compare their "
           "summaries (simulation_qc)"));
    // In a dialog, an auto-default button can be pressed by the Enter key; typing a deck name and
    // Enter should not start the simulator.
    run_button_->setAutoDefault(false);
    row->addWidget(run_button_);
    layout->addLayout(row);
    auto* shown = new QHBoxLayout;
    summary_label_ = new QLabel(this);
    summary_label_->setObjectName("simulation_summary_label");
    curve_cb_ = new QComboBox(this);
    curve_cb_->setObjectName("curve_cb");
    curve_cb_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    curve_cb_->setToolTip(tr("The series shown, fine against coarse"));
    shown->addWidget(curve_cb_);
    shown->addWidget(summary_label_, 1);
    layout->addLayout(shown);

    auto* figures = new QGridLayout;
    chart_view_ = new QChartView(new QChart, this);
    chart_view_->setObjectName("simulation_chart_view");
    chart_view_->setRenderHint(QPainter::Antialiasing);
    chart_view_->setMinimumSize(360, 180);
    table_ = QcTableView::make(this, "simulation_table");
    table_->setToolTip(
        tr("Coarse against fine: totals and the 5 % water-cut day signed, rates "
           "and pressures as the RMS of the difference over the fine RMS; green "
           "within 5 %, amber within 20 %, red beyond"));
    // Both bars ask for their table at the time of export, so they follow the current report and
    // curve; without a report they get an empty table.
    chart_bar_ = new OQChartExportBar(
        chart_view_, "simulation_qc_curve",
        [this] {
            return report_ && curve_cb_->currentIndex() >= 0
                       ? SimulationQcTables::curve(*report_, curve_cb_->currentIndex())
                       : ChartTable{};
        },
        this);
    table_bar_ = new OQChartExportBar(
        table_, "simulation_qc_table",
        [this] { return report_ ? SimulationQcTables::measures(*report_) : ChartTable{}; }, this);
    figures->addWidget(chart_view_, 0, 0);
    figures->addWidget(chart_bar_, 1, 0);
    figures->addWidget(table_, 0, 1);
    figures->addWidget(table_bar_, 1, 1);
    figures->setColumnStretch(0, 3);
    figures->setColumnStretch(1, 2);
    layout->addLayout(figures, 1);

    connect(run_button_, &QPushButton::clicked, this, &OQSimulationQcPage::run_check);
    connect(curve_cb_, &QComboBox::currentIndexChanged, this, &OQSimulationQcPage::show_curve);
    // Comes last because it touches the widgets made above. No grid is set yet, so the run button
    // starts disabled.
    show_report();
}

void OQSimulationQcPage::set_grid(const QString& coarse_grid) {
    grid_ = coarse_grid;
    // Dropped first, so that a grid without a recorded comparison does not show that of the
    // previous grid.
    report_.reset();
    if (const SimulationQcReport* r = recorded(grid_)) report_ = *r;
    show_report();
}

// For grid G and deck C.DATA this gives: orvane on SGrid G simulation_qc coarse_deck "C.DATA".
// With a blank deck field the coarse_deck part is omitted and the command chooses the deck.
std::string OQSimulationQcPage::command() const {
    std::string cmd = "orvane on SGrid " + grid_.toStdString() + " simulation_qc";
    const QString deck = deck_edit_->text().trimmed();
    if (!deck.isEmpty()) cmd += " coarse_deck \"" + deck.toStdString() + "\"";
    return cmd;
}

bool OQSimulationQcPage::run_check() {
    // The old comparison goes before anything is checked, so a failed run leaves none on display.
    // Success needs both a command that executes and a record that can be found afterwards.
    report_.reset();
    bool ok = false;
    if (grid_.isEmpty())
        Orvane::Logger::fatal("%1\n", "Please choose a coarse sgrid");
    else if (deck_edit_->text().contains('"'))
        Orvane::Logger::error(
            "The file name %1 holds a double quote, which a command cannot carry\n",
            deck_edit_->text().toStdString());
    else if (Orvane::CommandExecuterAction::execute(command()))
        if (const SimulationQcReport* r = recorded(grid_)) {
            report_ = *r;
            ok = true;
        }
    show_report();
    // Must follow show_report, which writes its own text into the same label.
    if (!ok) summary_label_->setText(tr("No comparison: the check did not run (see the messages)"));
    return ok;
}

void OQSimulationQcPage::show_report() {
    run_button_->setEnabled(!grid_.isEmpty());
    // The position is remembered rather than the name, so the same place in the list is chosen
    // again after the refill.
    const int kept = curve_cb_->currentIndex();
    // Clearing and adding entries changes the current index, which would call show_curve on a
    // half-filled list. The signals are held back, and show_curve is called once at the end.
    curve_cb_->blockSignals(true);
    curve_cb_->clear();
    if (report_)
        for (const SimulationQcReport::Curve& c : report_->curves)
            curve_cb_->addItem(QString::fromStdString(c.measure));
    // With 3 curves, a kept index of 4 becomes 2 and -1 becomes 0. The empty list is handled apart
    // because clamp needs an upper bound that is not below the lower one.
    curve_cb_->setCurrentIndex(curve_cb_->count() ? std::clamp(kept, 0, curve_cb_->count() - 1)
                                                  : -1);
    curve_cb_->blockSignals(false);
    curve_cb_->setVisible(curve_cb_->count() > 0);
    table_->clear();
    // Clearing a table widget removes its contents but keeps its rows, so these are dropped
    // separately.
    table_->setRowCount(0);
    summary_label_->setText(
        report_ ? tr("%1 against %2, up to day %3")
                      .arg(QString::fromStdString(
                               std::filesystem::path(report_->coarse_deck).filename().string()),
                           QString::fromStdString(
                               std::filesystem::path(report_->fine_deck).filename().string()))
                      .arg(std::min(report_->fine_end, report_->coarse_end))
                : tr("Runs the fine and the coarse deck in the simulator"));
    if (report_) {
        QcTableView::fill(table_, SimulationQcTables::measures(*report_, UpscalingQcTables::shown));
        // Table row r must be row r of the report, as the error that colours it is looked up by
        // position. An invalid colour leaves the cells as they are.
        for (int r = 0; r < table_->rowCount(); ++r) {
            const QColor colour = QcTableView::colour(report_->rows[size_t(r)].error);
            if (colour.isValid())
                for (int c : {4, 5}) table_->item(r, c)->setBackground(colour);
        }
        table_bar_->setBaseName(QString("simulation_qc_%1_table").arg(grid_));
    }
    show_curve();
}

void OQSimulationQcPage::show_curve() {
    const int i = curve_cb_->currentIndex();
    // Setting a new chart does not delete the old one, so it is kept here and deleted after the
    // swap on both paths.
    QChart* old = chart_view_->chart();
    if (!report_ || i < 0) {
        chart_view_->setChart(new QChart);
        delete old;
        return;
    }
    // The box was filled from the curves in order, so its index is also the index into them.
    const SimulationQcReport::Curve& c = report_->curves[size_t(i)];
    const QString unit = QString::fromStdString(c.unit);
    const ChartAxes axes(tr("day"), unit.isEmpty()
                                        ? QString::fromStdString(c.measure)
                                        : QString::fromStdString(c.measure) + " (" + unit + ")");
    axes.chart->setTitle(tr("%1, fine and coarse").arg(QString::fromStdString(c.measure)));
    axes.chart->setMargins(QMargins(4, 4, 4, 4));
    double lo = INFINITY, hi = -INFINITY;
    QPen coarse_pen(kCoarse, 2);
    // Dashed, so that the two lines can be told apart without colour and where they coincide.
    coarse_pen.setStyle(Qt::DashLine);
    axes.add(line(tr("fine"), report_->fine_time, c.fine, QPen(kFine, 2), lo, hi));
    axes.add(line(tr("coarse"), report_->coarse_time, c.coarse, coarse_pen, lo, hi));
    // The axis reaches to the end of the longer run, whereas the summary names the shorter: runs
    // ending on days 3000 and 3650 are drawn to 3650 and labelled up to day 3000.
    const double end = std::max(report_->fine_end, report_->coarse_end);
    ChartAxes::set_round_ticks(axes.x, 0, end > 0 ? end : 1);
    // Still inverted when neither series had a point, which gives 0 to 1. A flat curve at 5 gets
    // the range 5 to 6 below, so that the axis has a height.
    if (!(hi >= lo)) lo = 0, hi = 1;
    ChartAxes::set_round_ticks(axes.y, lo, hi > lo ? hi : lo + 1);
    chart_view_->setChart(axes.chart);
    delete old;
    // Blanks in the whole name, grid included, become underscores: grid G and measure "oil rate"
    // give simulation_qc_G_oil_rate.
    chart_bar_->setBaseName(QString("simulation_qc_%1_%2")
                                .arg(grid_, QString::fromStdString(c.measure))
                                .replace(' ', '_'));
}

}  // namespace Durvex
