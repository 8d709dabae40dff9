#pragma once
#include <QWidget>

#include "FlowUnitPlotSource.h"
#include "LayerCapacities.h"
#include "LorenzCurve.h"
#include "OQChartExport.h"

class QCheckBox;
class QChart;
class QChartView;
class QComboBox;
class QLabel;

namespace Durvex {

class OQChartExportBar;

// The stratigraphic modified Lorenz plot of the analysed grid: with the permeability and
// porosity chosen here (proposed from the grid's property classes), cumulative flow capacity
// against cumulative storage capacity, layer by layer top down, the flow-unit boundaries
// marked and the Lorenz coefficient in the title.
class OQLorenzPage : public QWidget {
    Q_OBJECT
  public:
    explicit OQLorenzPage(const FlowUnitPlotSource& source, QWidget* parent = nullptr);

    // Fills the choices again when the grid or its properties changed, then redraws.
    void refresh();
    ChartTable table() const;

    const LorenzCurve& curve() const { return curve_; }
    QComboBox* permeabilityCombo() const { return perm_combo_; }
    QComboBox* porosityCombo() const { return poro_combo_; }
    QComboBox* regionCombo() const { return region_combo_; }
    QCheckBox* volumeCheckBox() const { return volume_check_; }
    QChartView* view() const { return view_; }
    OQChartExportBar* exportBar() const { return export_bar_; }

  public slots:
    void redraw();

  private:
    void fillChoices();
    QChart* buildChart();

    const FlowUnitPlotSource& source_;
    QComboBox* perm_combo_;
    QComboBox* poro_combo_;
    QComboBox* region_combo_;
    QCheckBox* volume_check_;
    QLabel* note_;
    QChartView* view_;
    OQChartExportBar* export_bar_;
    LayerCapacities capacities_;
    LorenzCurve curve_;
    // What the choices were filled from.
    const Orvane::SGrid* filled_grid_ = nullptr;
    std::vector<std::string> filled_names_;
};

}  // namespace Durvex
