/*
 * Lets the user pick two properties, a region and a weighting, and plots the cumulative flow
 * capacity of the layers against their cumulative storage capacity. A refresh first brings the
 * choices up to date with the grid and then redraws; a choice made by the user goes straight to
 * the redraw. Each redraw gathers the capacities, computes the curve and replaces the whole chart.
 * The gathered capacities and the curve stay in members, and the exported table is made from them,
 * so it matches the plot last drawn.
 */
#include "OQLorenzPage.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "ChartAxes.h"
#include "Durvex_gui_init.h"
#include "OQChartExportBar.h"
#include "SGrid.h"
#include "keep_labels_whole.h"

namespace Durvex {

namespace {

// Keeps the current choice when it is still offered, else the first property of the class.
void refill(QComboBox* combo, const std::vector<std::string>& names, const Orvane::SGrid* grid,
            const std::string& class_name) {
    // Read before clear, which also wipes the current text.
    const QString kept = combo->currentText();
    combo->clear();
    QString proposed;
    for (const std::string& name : names) {
        combo->addItem(QString::fromStdString(name));
        const Orvane::GridProperty* p = grid ? grid->find_property(name) : nullptr;
        // The first match wins; later properties of the same class do not replace it.
        if (proposed.isEmpty() && p && p->class_name() == class_name)
            proposed = QString::fromStdString(name);
    }
    // findText gives -1 for a name that is gone. The proposal is tried next, and if that is not
    // found either, max(0, -1) selects the first entry.
    const int index = combo->findText(kept);
    combo->setCurrentIndex(index >= 0 ? index : std::max(0, combo->findText(proposed)));
}

}  // namespace

OQLorenzPage::OQLorenzPage(const FlowUnitPlotSource& source, QWidget* parent)
    : QWidget(parent), source_(source) {
    auto* layout = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    perm_combo_ = new QComboBox(this);
    perm_combo_->setToolTip(tr("The permeability of the flow capacity k h."));
    poro_combo_ = new QComboBox(this);
    poro_combo_->setToolTip(tr("The porosity of the storage capacity phi h."));
    region_combo_ = new QComboBox(this);
    region_combo_->setToolTip(tr("The cells taken into account."));
    volume_check_ = new QCheckBox(tr("Volume weighted"), this);
    volume_check_->setToolTip(
        tr("Each cell weighs its volume: the capacities become k V and the pore volume phi V."));
    choices->addWidget(new QLabel(tr("Permeability"), this));
    choices->addWidget(perm_combo_, 1);
    choices->addWidget(new QLabel(tr("Porosity"), this));
    choices->addWidget(poro_combo_, 1);
    choices->addWidget(new QLabel(tr("Region"), this));
    choices->addWidget(region_combo_, 1);
    choices->addWidget(volume_check_);
    layout->addLayout(choices);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    layout->addWidget(note_);
    // Starts with an empty chart, so that redraw has an old one to take out and delete from the
    // first call on.
    view_ = new QChartView(new QChart, this);
    view_->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(view_, 1);
    export_bar_ = new OQChartExportBar(
        view_, "lorenz", [this] { return table(); }, this);
    layout->addWidget(export_bar_);

    // The activated signal comes from a choice by the user and not from changes in code, so
    // clearing and refilling the boxes does not start redraws on half-filled choices.
    for (QComboBox* combo : {perm_combo_, poro_combo_, region_combo_})
        connect(combo, &QComboBox::activated, this, &OQLorenzPage::redraw);
    connect(volume_check_, &QCheckBox::toggled, this, &OQLorenzPage::redraw);
}

void OQLorenzPage::fillChoices() {
    const Orvane::SGrid* grid = source_.grid();
    const std::vector<std::string> names =
        grid ? grid->names("properties1d") : std::vector<std::string>();
    std::vector<std::string> regions =
        grid ? grid->names("regions_plus") : std::vector<std::string>();
    std::vector<std::string> all = names;
    all.insert(all.end(), regions.begin(), regions.end());
    // Grid and names are the same as last time, so the boxes are left alone. Both are compared,
    // because another grid may carry the same names and the same grid may gain or lose properties.
    if (grid == filled_grid_ && all == filled_names_) return;
    // Kept for the comparison above and not dereferenced, so it does not matter here whether that
    // grid still exists.
    filled_grid_ = grid;
    filled_names_ = all;
    refill(perm_combo_, names, grid, "permeability");
    refill(poro_combo_, names, grid, "porosity");
    refill(region_combo_, regions, grid, "");
}

void OQLorenzPage::refresh() {
    // Has to come first, since redraw reads the current texts of the boxes. Filling them emits no
    // activated signal, so the redraw is called explicitly.
    fillChoices();
    redraw();
}

void OQLorenzPage::redraw() {
    // Curve and note are emptied first: with no grid, no properties or a failed gather, the chart
    // below shows the empty state and not the previous result.
    curve_ = LorenzCurve();
    note_->clear();
    const Orvane::SGrid* grid = source_.grid();
    // Counting the permeability entries is enough for both properties, because the two boxes are
    // filled from the same list.
    if (grid && perm_combo_->count() > 0 &&
        capacities_.gather(grid, grid->property_index(perm_combo_->currentText().toStdString()),
                           grid->property_index(poro_combo_->currentText().toStdString()),
                           region_combo_->currentText().toStdString(),
                           volume_check_->isChecked())) {
        curve_ = LorenzCurve::compute(capacities_.layers());
        // Left-out cells do not stop the plot; the note tells how many are missing from the sums.
        if (capacities_.rejectedCells() > 0)
            note_->setText(tr("%1 cells with a negative or non-finite value were left out.")
                               .arg(capacities_.rejectedCells()));
    }
    // The view gives up its old chart without deleting it when another is set, so the pointer is
    // fetched before the swap and deleted after it.
    QChart* old = view_->chart();
    view_->setChart(buildChart());
    keep_labels_whole(view_);
    delete old;
    if (grid) export_bar_->setBaseName("lorenz_" + QString::fromStdString(grid->name()));
    export_bar_->setEnabled(!curve_.points.empty());
}

// Draws curve_ as redraw left it. An empty curve still gives a chart with axes, a title that says
// why and the diagonal, so the page never goes blank.
QChart* OQLorenzPage::buildChart() {
    const ChartAxes axes(tr("Cumulative storage capacity (phi h)"),
                         tr("Cumulative flow capacity (k h)"));
    QChart* chart = axes.chart;
    // Fractions on round ticks, the points at both ends clear of the frame.
    ChartAxes::set_round_ticks(axes.x, 0, 1, 5);
    ChartAxes::set_round_ticks(axes.y, 0, 1, 5);
    if (curve_.points.empty()) {
        chart->setTitle(source_.grid() ? tr("No flow or storage capacity in the selected cells")
                                       : tr("No grid"));
    } else {
        chart->setTitle(tr("Stratigraphic modified Lorenz plot: Lorenz coefficient %1")
                            .arg(curve_.coefficient, 0, 'f', 3));
    }
    // The reference for reading the curve: if every layer had the same ratio of flow to storage
    // capacity, the curve would lie on this line.
    auto* diagonal = new QLineSeries;
    diagonal->setObjectName("diagonal");
    diagonal->setName(tr("Homogeneous"));
    diagonal->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    diagonal->append(0, 0);
    diagonal->append(1, 1);
    axes.add(diagonal);
    if (curve_.points.empty()) return chart;

    auto* line = new QLineSeries;
    line->setObjectName("lorenz_curve");
    line->setName(tr("Layers"));
    line->setPen(QPen(QColor(30, 90, 200), 2));
    line->setPointsVisible(true);
    for (const LorenzCurve::Point& p : curve_.points) line->append(p.storage, p.flow);
    axes.add(line);

    // A flow unit ends where the next layer's unit differs.
    const std::vector<int> units = source_.flowUnits();
    auto* ends = new QScatterSeries;
    ends->setObjectName("unit_ends");
    ends->setName(tr("Flow-unit boundaries"));
    ends->setMarkerSize(10);
    ends->setColor(QColor(200, 40, 40));
    // Point 0 is the start, and point l + 1 is the end of layer l. With units 1, 1, 2 and four
    // points, only l = 1 differs from its successor, so point 2 is marked. The last point is left
    // out because no unit follows it. The subtraction cannot wrap, as an empty curve has returned
    // above.
    for (size_t l = 0; l + 1 < units.size() && l + 1 < curve_.points.size() - 1; ++l)
        if (units[l] != units[l + 1])
            ends->append(curve_.points[l + 1].storage, curve_.points[l + 1].flow);
    axes.add(ends);

    // Copied for the handler below, so that it works on the data of this chart and not on a curve_
    // that has been reset since.
    const std::vector<LorenzCurve::Point> points = curve_.points;
    connect(line, &QLineSeries::hovered, chart, [points, units](const QPointF& p, bool on) {
        if (!on) return QToolTip::hideText();
        // The nearest layer end.
        size_t best = 1;
        // The search starts at 1 because point 0 closes no layer. The index found is therefore the
        // layer number as shown, and its unit is at best - 1. Distances are in axis fractions, not
        // pixels.
        for (size_t i = 1; i < points.size(); ++i)
            if (std::hypot(points[i].storage - p.x(), points[i].flow - p.y()) <
                std::hypot(points[best].storage - p.x(), points[best].flow - p.y()))
                best = i;
        // Shows unit 0 when the grouping covers fewer layers than the curve.
        const int unit = best - 1 < units.size() ? units[best - 1] : 0;
        QToolTip::showText(QCursor::pos(), QObject::tr("Layer %1, flow unit %2: %3, %4")
                                               .arg(best)
                                               .arg(unit)
                                               .arg(points[best].storage, 0, 'f', 3)
                                               .arg(points[best].flow, 0, 'f', 3));
    });
    return chart;
}

ChartTable OQLorenzPage::table() const {
    ChartTable table;
    table.header = {tr("Layer"),
                    tr("Flow Unit"),
                    tr("Flow Capacity"),
                    tr("Storage Capacity"),
                    tr("Cumulative Storage Capacity"),
                    tr("Cumulative Flow Capacity"),
                    tr("Lorenz Coefficient")};
    // With no curve the table has its header and no rows; the capacities are not read in that
    // case.
    if (curve_.points.empty()) return table;
    const std::vector<int> units = source_.flowUnits();
    const auto& layers = capacities_.layers();
    // Row l pairs the layer's own capacities with the sums at its lower end, point l + 1. The
    // coefficient belongs to the whole curve and is repeated in each row.
    for (size_t l = 0; l < layers.size() && l + 1 < curve_.points.size(); ++l) {
        table.rows << QStringList{QString::number(l + 1),
                                  l < units.size() ? QString::number(units[l]) : QString(),
                                  OQChartExport::number(layers[l].flow),
                                  OQChartExport::number(layers[l].storage),
                                  OQChartExport::number(curve_.points[l + 1].storage),
                                  OQChartExport::number(curve_.points[l + 1].flow),
                                  OQChartExport::number(curve_.coefficient)};
    }
    return table;
}

}  // namespace Durvex
