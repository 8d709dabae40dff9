#pragma once
#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "UpscalingQcReport.h"

class QChart;
class QChartView;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace Orvane {
class ICommandStub;
class OQGObjSelector;
class StringValue;
class XMShell;
}  // namespace Orvane

namespace Durvex {

class OQChartExportBar;
class OQSimulationQcPage;

// The "Upscaling QC" window: compares a fine property with its coarse counterpart through the
// host command "upscaling_qc" and shows what the check kept on the coarse grid: the fine and
// coarse histograms overlaid, the statistics side by side, the layer profile, and for
// permeability the effective permeability of both whole models along I, J and K with the
// differences coloured by size ("no flow" where neither model flows), and how many fine cells the
// check used and coarse cells it found without a value. Each chart and the statistics export as
// PNG, SVG and tab-separated text. The check uses the mapper recorded with the coarse property,
// the mapping that made it. The Simulation tab runs the coarse grid's decks in the simulator and
// compares their runs (OQSimulationQcPage).
//
// The host opens it like the other windows: constructor, build_shell, init with the named
// arguments "sgrid" (the fine grid), and optionally "coarse", "property", "coarse_property",
// "property_j", "property_k", "coarse_property_j", "coarse_property_k" (permeability along J and
// K, else the same as along I), "fine_region" and "coarse_region". With both grids and both
// properties given, or proposed (see propose), the check runs at once.
class OQUpscalingQcDialog : public QObject {
    Q_OBJECT
  public:
    OQUpscalingQcDialog();
    ~OQUpscalingQcDialog() override;

    Orvane::XMShell* build_shell();
    void init(Orvane::ICommandStub* args);

    // The arguments that check what an upscale_porosity, upscale_permeability or
    // upscale_indicator command text wrote; none for another text.
    static std::optional<Orvane::ICommandStub> arguments_for(const std::string& upscale_command);
    // Opens the window the host's way, with the given arguments.
    static OQUpscalingQcDialog* open(const Orvane::ICommandStub& args);

    // The command text the current choices ask for; empty, with `why`, when a choice is missing.
    std::string command(std::string& why) const;
    // Runs the check and shows its figures; false (the host told why) when it failed.
    bool run_check();
    const std::optional<UpscalingQcReport>& report() const { return report_; }
    QWidget* window() const;
    Orvane::XMShell* shell() const { return shell_; }
    QTabWidget* tabs() const { return tabs_; }
    OQSimulationQcPage* simulation_page() const { return simulation_; }

  private:
    // Without a coarse grid: the grids and properties of the last check kept on the grid, or the
    // grids of an upgridding record that names it.
    static void propose(const Orvane::ICommandStub& args, Orvane::ICommandStub& out);
    void on_grid_changed();
    void on_fine_property_changed();
    void show_comparison();
    void fill_statistics(const UpscalingQcReport::Comparison& c);
    void fill_flow();
    void fill_coverage();
    QWidget* build_choices();
    QWidget* build_figures();

    QDialog* window_ = nullptr;
    Orvane::XMShell* shell_ = nullptr;
    Orvane::StringValue* fine_sgrid_value_;
    Orvane::StringValue* coarse_sgrid_value_;
    Orvane::OQGObjSelector* fine_selector_ = nullptr;
    Orvane::OQGObjSelector* coarse_selector_ = nullptr;
    QComboBox* fine_prop_cb_[3] = {};
    QComboBox* coarse_prop_cb_[3] = {};
    QLabel* axis_labels_[2] = {};
    QComboBox* fine_region_cb_ = nullptr;
    QComboBox* coarse_region_cb_ = nullptr;
    QComboBox* component_cb_ = nullptr;
    QPushButton* run_button_ = nullptr;
    QLabel* summary_label_ = nullptr;
    QChart* histogram_ = nullptr;
    QChart* profile_ = nullptr;
    QChartView* histogram_view_ = nullptr;
    QChartView* profile_view_ = nullptr;
    QTableWidget* statistics_table_ = nullptr;
    QTableWidget* flow_table_ = nullptr;
    QLabel* coverage_label_ = nullptr;
    QWidget* flow_box_ = nullptr;
    OQChartExportBar* export_bars_[3] = {};
    QTabWidget* tabs_ = nullptr;
    OQSimulationQcPage* simulation_ = nullptr;
    std::optional<UpscalingQcReport> report_;
};

}  // namespace Durvex
