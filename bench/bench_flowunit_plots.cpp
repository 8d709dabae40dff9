// Opening the flow-unit plot window: from the "Plots..." press to the first complete picture
// of the window (layout, charts, paint), on the sample model and on a deck given on the
// command line (SPE10 model 1), each with one property panel on its porosity, updated. The
// analysis window is open as the user has it; best of several openings, each a new window.
//
//   bench_flowunit_plots [DECK.DATA]
#include <QApplication>
#include <QElapsedTimer>
#include <QSpinBox>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "GridVerbs.h"
#include "ICommandStub.h"
#include "OQFlowUnitDialog.h"
#include "OQFlowUnitPlotWindow.h"
#include "OQFlowUnitPropertyPanel.h"
#include "OQFlowUnitWidget.h"
#include "OQGObjContextSelector.h"
#include "SGrid.h"
#include "SampleModel.h"
#include "XMShell.h"

namespace {

double open_best(const std::string& grid, const QString& property, int runs) {
    auto* dialog = new Durvex::OQFlowUnitDialog;
    Orvane::XMShell* shell = dialog->build_shell();
    Orvane::ICommandStub args;
    args.set("sgrid", grid);
    dialog->init(&args);
    shell->show();
    Durvex::OQFlowUnitWidget* widget = dialog->widget();
    widget->propertySpinBox()->setValue(1);
    Durvex::OQFlowUnitPropertyPanel* panel = widget->getPropertyPanel(0);
    panel->propertySelector()->setCurrentIndex(panel->propertySelector()->find_item(property));
    emit panel->propertySelector()->textActivated(property);
    widget->updateStatistics();
    QApplication::processEvents();
    std::printf("  %s: %d layers, %d flow units\n", grid.c_str(), widget->numKLayers(),
                widget->numFlowUnits());
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        dialog->on_plots();
        Durvex::OQFlowUnitPlotWindow* window = dialog->plotWindow();
        QApplication::processEvents();
        const QPixmap picture = window->grab();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (picture.isNull()) std::fprintf(stderr, "no picture\n");
        best = std::min(best, ms);
        delete window;
    }
    shell->widget()->close();
    QApplication::processEvents();
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Orvane::register_grid_verbs();
    const int runs = 7;
    OrvaneApp::build_sample_model();
    std::printf("sample model\n  open, best of %d: %.1f ms\n", runs,
                open_best("Reservoir", "Porosity", runs));
    if (argc > 1) {
        Orvane::CommandExecuterAction::execute(
            std::string("orvane import_grdecl name deck file \"") + argv[1] + "\"");
        Orvane::CommandExecuterAction::execute("orvane SGrid deck sgrid_fill_layering_info");
        if (!Orvane::DarezerLib::instance()->find_sgrid("deck")) {
            std::fprintf(stderr, "could not read %s\n", argv[1]);
            return 1;
        }
        std::printf("%s\n  open, best of %d: %.1f ms\n", argv[1], runs,
                    open_best("deck", "PORO", runs));
    }
    QApplication::closeAllWindows();
    Orvane::DarezerLib::instance()->clear();
    return 0;
}
