#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

#include "OQFlowUnitWidget.h"

namespace Orvane {
class SGrid;
}

namespace Durvex {

class OQFlowUnitPanel;

// What the flow-unit plots read from the analysis window: its grid, the flow unit and
// stratigraphic unit of every layer as the table shows them, and its panels. Reads only;
// a deleted analysis window reads as empty.
class FlowUnitPlotSource {
  public:
    explicit FlowUnitPlotSource(OQFlowUnitWidget* widget) : widget_(widget) {}

    OQFlowUnitWidget* widget() const { return widget_; }
    Orvane::SGrid* grid() const;
    int numLayers() const;
    std::vector<int> flowUnits() const;   // per layer, 1-based
    std::vector<int> stratUnits() const;  // per layer, 1-based index of its unit
    // The stratigraphic units in order, each name once.
    QStringList stratNames() const;
    QString stratName(int layer) const;  // 0-based layer

    // Property panels then ratio panels, in number order.
    std::vector<OQFlowUnitPanel*> panels() const;
    // "poro", or "a / b" for a ratio, followed by the method.
    static QString label(const OQFlowUnitPanel* panel);
    // The unit of the panel's values: its property's, or for a ratio the quotient of the two
    // ("mD/m", none for like over like); empty when none is known.
    static QString unit(const OQFlowUnitPanel* panel);
    // The panel's statistics cover every layer of the table (an Update has run).
    bool hasStatistics(const OQFlowUnitPanel* panel) const;
    // The table's numbers are older than the panel's settings or the grouping.
    bool outOfDate(const OQFlowUnitPanel* panel) const;

  private:
    QPointer<OQFlowUnitWidget> widget_;
};

}  // namespace Durvex
