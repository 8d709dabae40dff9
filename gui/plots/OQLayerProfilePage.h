#pragma once
#include <QWidget>
#include <vector>

#include "FlowUnitPlotSource.h"
#include "OQChartExport.h"

class QChart;
class QChartView;
class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace Durvex {

class OQChartExportBar;

// One profile per analysed panel, side by side like well logs: the layer mean (the panel's
// method) across, K increasing downward; the flow-unit mean as a step line; alternate flow
// units shaded; the stratigraphic units labelled on the right between their boundary lines.
// Hovering a layer's point shows its layer, flow unit and value.
class OQLayerProfilePage : public QWidget {
    Q_OBJECT
  public:
    explicit OQLayerProfilePage(const FlowUnitPlotSource& source, QWidget* parent = nullptr);

    void refresh();
    // The numbers of every profile: one row per layer.
    ChartTable table() const;

    const std::vector<QChartView*>& views() const { return views_; }
    QLabel* emptyLabel() const { return empty_label_; }
    QWidget* charts() const { return charts_; }
    OQChartExportBar* exportBar() const { return export_bar_; }

  private:
    QChart* buildChart(const OQFlowUnitPanel* panel);

    const FlowUnitPlotSource& source_;
    QWidget* charts_;
    QScrollArea* scroll_;
    QHBoxLayout* charts_layout_;
    QLabel* empty_label_;
    OQChartExportBar* export_bar_;
    std::vector<QChartView*> views_;
};

}  // namespace Durvex
