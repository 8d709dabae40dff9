/*
 * Turns the analysis window's state into plain vectors, names and labels for plotting. Each call
 * reads the window afresh through a guarded pointer, so nothing is cached and a deleted window is
 * noticed at the next call. Panel texts are worked out from the panel alone, whereas the checks on
 * its statistics also need the window.
 */
#include "FlowUnitPlotSource.h"

#include "Durvex_gui_init.h"
#include "GridProperty.h"
#include "OQFlowUnitPropertyPanel.h"
#include "OQFlowUnitRatioPanel.h"
#include "OQTable.h"
#include "PropertyUnit.h"
#include "SGrid.h"

namespace Durvex {

Orvane::SGrid* FlowUnitPlotSource::grid() const {
    return widget_ ? widget_->getSGrid() : nullptr;
}

int FlowUnitPlotSource::numLayers() const {
    return widget_ ? widget_->numKLayers() : 0;
}

std::vector<int> FlowUnitPlotSource::flowUnits() const {
    if (!widget_) return {};
    const auto list = widget_->getFlowUnitsList();
    return std::vector<int>(list.begin(), list.end());
}

std::vector<int> FlowUnitPlotSource::stratUnits() const {
    if (!widget_) return {};
    const QList<int>& units = widget_->unitOfLayer();
    // When the window's list does not match the layer count, every layer falls into unit 1, so
    // callers still get one entry per layer.
    if (units.size() != numLayers()) return std::vector<int>(size_t(numLayers()), 1);
    return std::vector<int>(units.begin(), units.end());
}

QStringList FlowUnitPlotSource::stratNames() const {
    QStringList names;
    if (!widget_ || !widget_->table()) return names;
    const std::vector<int> strat = stratUnits();
    // A name is taken only where a run of equal units starts: units 1, 1, 2, 2, 3 give the names
    // of rows 0, 2 and 4.
    for (int row = 0; row < numLayers(); ++row)
        if (row == 0 || strat[size_t(row)] != strat[size_t(row) - 1]) names << stratName(row);
    return names;
}

QString FlowUnitPlotSource::stratName(int layer) const {
    if (!widget_ || !widget_->table() || layer < 0 || layer >= numLayers()) return {};
    // The name is read from the table's last column.
    return widget_->table()->cellText(layer, widget_->table()->columnCount() - 1);
}

std::vector<OQFlowUnitPanel*> FlowUnitPlotSource::panels() const {
    std::vector<OQFlowUnitPanel*> panels;
    if (!widget_) return panels;
    // OQFlowUnitCountPage matches its list's index to this order, so changing the order here must
    // not differ between calls.
    for (int i = 0; i < widget_->numPropertyPanels(); ++i)
        panels.push_back(widget_->getPropertyPanel(i));
    for (int i = 0; i < widget_->numRatioPanels(); ++i) panels.push_back(widget_->getRatioPanel(i));
    return panels;
}

QString FlowUnitPlotSource::label(const OQFlowUnitPanel* panel) {
    QString name = panel->getPropertyName();
    // isRatio() is what makes the downcast valid, here and in unit().
    if (panel->isRatio())
        name += " / " + static_cast<const OQFlowUnitRatioPanel*>(panel)->getOverPropertyName();
    return name + " (" + panel->averagingMethod() + ")";
}

QString FlowUnitPlotSource::unit(const OQFlowUnitPanel* panel) {
    const auto unit_of = [panel](const QString& name) {
        const Orvane::SGrid* grid = panel->getSGrid();
        const Orvane::GridProperty* p = grid ? grid->find_property(name.toStdString()) : nullptr;
        return p ? QString::fromStdString(Orvane::property_unit(*p)) : QString();
    };
    const QString top = unit_of(panel->getPropertyName());
    if (!panel->isRatio()) return top;
    const QString bottom =
        unit_of(static_cast<const OQFlowUnitRatioPanel*>(panel)->getOverPropertyName());
    // Equal units cancel out; this also covers two unknown ones.
    if (top == bottom) return QString();
    if (bottom.isEmpty()) return top;
    // No unit over "m" gives "1/m".
    return (top.isEmpty() ? QString("1") : top) + "/" + bottom;
}

bool FlowUnitPlotSource::hasStatistics(const OQFlowUnitPanel* panel) const {
    const FlowUnitStatsManager* manager = panel->get_manager();
    // The averages hold one entry per layer, so a size other than the layer count means they were
    // not computed for this table.
    return manager && numLayers() > 0 && int(manager->getUnitAvrgList().size()) == numLayers();
}

// A deleted window counts as out of date.
bool FlowUnitPlotSource::outOfDate(const OQFlowUnitPanel* panel) const {
    // A ratio panel stays marked after an update, so only the window's mark counts for it.
    return !widget_ || widget_->statsMustBeUpdated() ||
           (!panel->isRatio() && panel->mustBeUpdated());
}

}  // namespace Durvex
