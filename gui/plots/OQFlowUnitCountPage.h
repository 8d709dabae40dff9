#pragma once
#include <QWidget>

#include "FlowUnitObjectiveCurve.h"
#include "FlowUnitPlotSource.h"
#include "OQChartExport.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;

namespace Durvex {

class OQChartExportBar;

// How many flow units: for one panel's layer means, the objective of the grouping by number of
// flow units (the within-unit heterogeneity it minimises) for every feasible number of units,
// the current number marked. Double-clicking a point groups the layers into that many units in
// the analysis, as that grouping does from the layers.
class OQFlowUnitCountPage : public QWidget {
    Q_OBJECT
  public:
    explicit OQFlowUnitCountPage(const FlowUnitPlotSource& source, QWidget* parent = nullptr);

    void refresh();
    ChartTable table() const;

    const FlowUnitObjectiveCurve& curve() const { return curve_; }
    QComboBox* panelCombo() const { return panel_combo_; }
    QChartView* view() const { return view_; }
    OQChartExportBar* exportBar() const { return export_bar_; }

  public slots:
    // Groups the layers into `count` flow units with the chosen panel's statistics; false,
    // telling the user why, when that panel has none.
    bool applyNumberOfUnits(int count);
    void redraw();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The number of units of the point within reach of a position in the view; 0 for none.
    int countAt(const QPointF& position) const;
    OQFlowUnitPanel* chosenPanel() const;
    QChart* buildChart();

    const FlowUnitPlotSource& source_;
    QComboBox* panel_combo_;
    QLabel* hint_;
    QChartView* view_;
    OQChartExportBar* export_bar_;
    FlowUnitObjectiveCurve curve_;
};

}  // namespace Durvex
