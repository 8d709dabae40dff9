/*
 * Adds a second selector, the denominator, to the base panel, with a value and reference of its
 * own. A change of either property only marks the statistics out of date; no colour map is loaded
 * here, unlike in the single-property panel.
 */
#include "OQFlowUnitRatioPanel.h"

#include "Durvex_gui_init.h"
#include "OQGObjContextSelector.h"
#include "Value.h"

namespace Durvex {

OQFlowUnitRatioPanel::OQFlowUnitRatioPanel(OQFlowUnitWidget* widget, int num, Orvane::SGrid* grid,
                                           QWidget* parent, const char* name, Qt::WindowFlags flags)
    : OQFlowUnitPanel(widget, num, true, grid, parent, name, flags),
      over_value_(new Orvane::StringValue) {
    over_value_->ref();
    property_selector_ = addPropertySelector(
        tr("Property"),
        tr("Choose the numerator of the compositional property you want to analyze."),
        property_value_);
    over_selector_ = addPropertySelector(
        tr("Over property"),
        tr("Choose the denominator of the compositional property you want to analyze."),
        over_value_);
    addCommonRows();
    connect(over_selector_, &QComboBox::textActivated, this,
            &OQFlowUnitRatioPanel::changeOverProperty);
    // Comes last because it fills both selectors through updatePropertySelector(), which uses them
    // untested.
    init(widget);
}

OQFlowUnitRatioPanel::~OQFlowUnitRatioPanel() {
    over_value_->unref();
}

// Both selectors start on the first property, so the ratio is that property over itself until the
// user chooses.
void OQFlowUnitRatioPanel::updatePropertySelector(const QStringList& names) {
    fillSelector(property_selector_, names);
    fillSelector(over_selector_, names);
}

QString OQFlowUnitRatioPanel::getOverPropertyName() const {
    return over_selector_->currentText();
}

void OQFlowUnitRatioPanel::changeProperty(const QString&) {
    settingsChanged();
}

void OQFlowUnitRatioPanel::changeOverProperty(const QString&) {
    settingsChanged();
}

}  // namespace Durvex
