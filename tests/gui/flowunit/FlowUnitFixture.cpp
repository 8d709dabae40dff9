/*
 * Builds small grids, bare widgets and fully opened dialogs for the flow unit tests, and tears the
 * dialogs down again. An OpenDialog carries raw pointers from open_dialog to close_dialog, which
 * deletes the registered shells and then nulls those pointers.
 */
#include "FlowUnitFixture.h"

#include <QCoreApplication>
#include <QEvent>

#include "ICommandStub.h"
#include "LayerInfo.h"
#include "OQFlowUnitDialog.h"
#include "OQFlowUnitWidget.h"
#include "SGrid.h"
#include "TestGrids.h"
#include "XMQShell.h"

namespace Durvex::Test {

Orvane::SGrid* make_units_grid(const std::string& name, const std::vector<int>& units) {
    std::vector<Orvane::LayerInfo> layers;
    int nk = 0;
    for (size_t u = 0; u < units.size(); ++u) {
        layers.emplace_back("U" + std::to_string(u + 1), units[u]);
        nk += units[u];
    }
    // The layer count is the sum of the units, so {2, 1, 3} gives 6 layers; an empty list falls
    // back to 4 so that the grid still has cells.
    Orvane::SGrid* grid = make_grid(name, 2, 2, nk > 0 ? nk : 4, layers);
    add_linear_property(grid, "poro", "porosity", 0.001, 0.0, 0.01, 0.1);
    add_linear_property(grid, "perm", "permeability", 0.0, 1.0, 5.0, 10.0);
    return grid;
}

OQFlowUnitWidget* make_widget(const QString& grid) {
    auto* widget = new OQFlowUnitWidget;
    widget->init(true);
    widget->sgridSelectionChanged(grid);
    return widget;
}

void set_units(OQFlowUnitWidget* widget, const std::vector<int>& units) {
    widget->setFlowUnit(Orvane::List<int>(units.begin(), units.end()));
}

std::vector<int> units_of(const OQFlowUnitWidget* widget) {
    const auto list = widget->getFlowUnitsList();
    return std::vector<int>(list.begin(), list.end());
}

OpenDialog open_dialog(const std::vector<std::pair<std::string, std::string>>& args) {
    OpenDialog open;
    open.dialog = new OQFlowUnitDialog;
    // The shell must exist before init, which otherwise only reports a nil flow_unit_panel_.
    open.shell = open.dialog->build_shell();
    Orvane::ICommandStub stub;
    for (const auto& [key, value] : args) stub.set(key, value);
    open.dialog->init(&stub);
    open.widget = open.dialog->widget();
    return open;
}

void flush_deletions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void close_dialog(OpenDialog& open) {
    // Deferred deletions run first, so a window that has already scheduled its own end is gone
    // before the remaining shells are deleted.
    flush_deletions();
    for (Orvane::XMQShell* s : Orvane::XMQShell::shells()) delete s;
    open = {};
}

}  // namespace Durvex::Test
