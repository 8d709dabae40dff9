#pragma once
#include <QString>
#include <QWidget>
#include <optional>

#include "SimulationQcReport.h"

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Durvex {

class OQChartExportBar;

// The simulation page of the Upscaling QC window: runs the coarse grid's check by simulation
// (the host command "on SGrid COARSE simulation_qc", with the host's progress and Cancel), then
// shows one compared series at a time, fine against coarse over the days (field rates, water
// cut, gas-oil ratio, field pressure, each well's bottom-hole pressure), and the table of
// cumulative errors, RMS errors and water breakthrough days coloured by size. Without a coarse
// deck named, the check uses the deck last written for the grid. Each part exports as the other
// charts do.
class OQSimulationQcPage : public QWidget {
    Q_OBJECT
  public:
    explicit OQSimulationQcPage(QWidget* parent = nullptr);

    // The coarse grid the page checks; shows its last check, if any.
    void set_grid(const QString& coarse_grid);
    // The command text the page sends.
    std::string command() const;
    // Runs the check and shows it; false (the host told why) when it failed or was cancelled.
    bool run_check();
    const std::optional<SimulationQcReport>& report() const { return report_; }

  private:
    void show_report();
    void show_curve();

    QString grid_;
    QLineEdit* deck_edit_;
    QPushButton* run_button_;
    QLabel* summary_label_;
    QComboBox* curve_cb_;
    QChartView* chart_view_;
    QTableWidget* table_;
    OQChartExportBar* chart_bar_;
    OQChartExportBar* table_bar_;
    std::optional<SimulationQcReport> report_;
};

}  // namespace Durvex
