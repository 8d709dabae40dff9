/*
 * Writes the analysis held by a flow-unit widget as tab-separated text: a heading, three rows of
 * panel settings, a row of column titles, then the table's cells. The panels are gathered once,
 * property panels before ratio panels, and the setting rows walk that one list, so a panel keeps
 * its place from row to row. Each panel must emit exactly four tabs per row, or the settings of
 * the panels after it slide away from their result columns.
 */
#include "FlowUnitTextReport.h"

#include <sstream>
#include <vector>

#include "Durvex_gui_init.h"
#include "OQFlowUnitPropertyPanel.h"
#include "OQFlowUnitRatioPanel.h"
#include "OQFlowUnitWidget.h"
#include "OQGObjSelector.h"
#include "OQTable.h"
#include "UpscalerTypes.h"

namespace Durvex {

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

// The averaging method, with its power where it has one.
std::string method_cell(const OQFlowUnitPanel& panel) {
    std::string method = text(panel.averagingMethod());
    // The power is added only for the power method with a valid value: a power of 2 gives the type
    // name followed by ":2".
    if (method == PowerUpscalerType::type() && panel.isPowervalueValid()) {
        std::ostringstream power;
        power << panel.getPowerValue();
        method += ":" + power.str();
    }
    return method;
}

}  // namespace

void FlowUnitTextReport::write(const OQFlowUnitWidget& widget, std::ostream& out) {
    std::vector<const OQFlowUnitPanel*> panels;
    for (int i = 0; i < widget.numPropertyPanels(); ++i)
        panels.push_back(widget.getPropertyPanel(i));
    for (int i = 0; i < widget.numRatioPanels(); ++i) panels.push_back(widget.getRatioPanel(i));
    const OQTable* table = widget.table();
    const QString grid = widget.getSGridSelector() ? widget.getSGridSelector()->currentText() : "";

    out << "Flow Unit Analysis for grid " << text(grid) << "\n";
    out << "Original number of layers:\t" << widget.numKLayers() << "\n";
    out << "Number of flow units:\t" << widget.numFlowUnits() << "\n";
    out << "\n";

    out << "\tProperty:\t";
    for (const OQFlowUnitPanel* p : panels) {
        // A ratio fills cells one to three with name, backslash and second name, a plain property
        // just the first; both end after four tabs.
        if (const auto* ratio = dynamic_cast<const OQFlowUnitRatioPanel*>(p))
            out << text(p->getPropertyName()) << "\t \\ \t" << text(ratio->getOverPropertyName())
                << "\t \t";
        else
            out << text(p->getPropertyName()) << "\t \t \t \t";
    }
    out << "\n";

    out << "\tRegion:\t";
    for (const OQFlowUnitPanel* p : panels) out << text(p->getRegionName()) << "\t \t \t \t";
    out << "\n";

    out << "\tMethod:\t";
    for (const OQFlowUnitPanel* p : panels)
        out << method_cell(*p) << "\t" << (p->isVolWeightedChecked() ? "cell volume weighted" : "")
            << "\t \t \t";
    out << "\n";

    out << "Layer\tFlow Unit\t";
    for (size_t i = 0; i < panels.size(); ++i)
        out << "Layer Mean\tFlow Unit mean\t% Difference\tHeterogeneity\t";
    out << "Stratigraphic Unit\n";

    // Table rows count from 0 and layers from 1, so row 0 is written as layer 1.
    for (int r = 0; r < widget.numKLayers(); ++r) {
        out << r + 1 << "\t";
        for (int c = 0; c < table->columnCount(); ++c) out << text(table->cellText(r, c)) << "\t";
        out << "\n";
    }
    out << "\n";
}

}  // namespace Durvex
