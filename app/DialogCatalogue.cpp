#include "DialogCatalogue.h"

#include <QObject>
#include <QSpinBox>

#include "ICommandStub.h"
#include "OQFlowUnitDialog.h"
#include "OQFlowUnitPlotWindow.h"
#include "OQSGDownscaleDialog.h"
#include "OQSGPropertyUpscaleDialog.h"
#include "OQSGSectionMergeDialog.h"
#include "OQSGSectionSubdivideDialog.h"
#include "OQSGUpscaleDialog.h"
#include "OQUpscalingQcDialog.h"
#include "XMShell.h"

namespace OrvaneApp {

namespace {

// The host's way into a shell dialog: constructor, window, named arguments, show.
template <class Dialog>
Dialog* start_shell_dialog(const QString& grid) {
    auto* dialog = new Dialog();
    Orvane::XMShell* shell = dialog->build_shell();
    Orvane::ICommandStub args;
    if (!grid.isEmpty()) args.set("sgrid", grid.toStdString());
    dialog->init(&args);
    shell->show();
    return dialog;
}

template <class Dialog>
QWidget* open_shell_dialog(const QString& grid) {
    return start_shell_dialog<Dialog>(grid)->shell()->widget();
}

// The plots of a flow-unit analysis of the grid: the analysis with one property panel on the
// grid's first property, its statistics, and its plot window in front.
QWidget* open_flow_unit_plots(const QString& grid) {
    auto* dialog = start_shell_dialog<Durvex::OQFlowUnitDialog>(grid);
    Durvex::OQFlowUnitWidget* widget = dialog->widget();
    if (widget->propertySpinBox()->value() == 0) widget->propertySpinBox()->setValue(1);
    widget->updateStatistics();
    dialog->on_plots();
    return dialog->plotWindow();
}

// The wizard: constructor, dialog (builds and shows it), named arguments; it deletes itself
// when closed.
QWidget* open_property_upscale(const QString& grid) {
    auto* wizard = new Durvex::OQSGPropertyUpscaleDialog();
    QWidget* window = wizard->dialog();
    Orvane::ICommandStub args;
    if (!grid.isEmpty()) args.set("sgrid", grid.toStdString());
    wizard->init(&args);
    return window;
}

}  // namespace

const std::vector<DialogEntry>& dialog_catalogue() {
    static const std::vector<DialogEntry> entries = {
        {"flowunit", QObject::tr("Flow Unit Analysis..."),
         open_shell_dialog<Durvex::OQFlowUnitDialog>},
        {"flowplots", QObject::tr("Flow Unit Plots..."), open_flow_unit_plots},
        {"merge", QObject::tr("Merge SGrid Sections..."),
         open_shell_dialog<Durvex::OQSGSectionMergeDialog>},
        {"subdivide", QObject::tr("Subdivide SGrid Sections..."),
         open_shell_dialog<Durvex::OQSGSectionSubdivideDialog>},
        {"upscale", QObject::tr("Create SGrid for Upscaling..."),
         open_shell_dialog<Durvex::OQSGUpscaleDialog>},
        {"downscale", QObject::tr("Create SGrid for Downscaling..."),
         open_shell_dialog<Durvex::OQSGDownscaleDialog>},
        {"propupscale", QObject::tr("SGrid Upscale Property..."), open_property_upscale},
        {"qc", QObject::tr("Upscaling QC..."), open_shell_dialog<Durvex::OQUpscalingQcDialog>},
    };
    return entries;
}

}  // namespace OrvaneApp
