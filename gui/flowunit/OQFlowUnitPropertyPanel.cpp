#include "OQFlowUnitPropertyPanel.h"

#include <cmath>

#include "Durvex_gui_init.h"
#include "OQGObjContextSelector.h"
#include "SGrid.h"
#include "ScaleFunction.h"
#include "property_clip_range.h"

namespace Durvex {

OQFlowUnitPropertyPanel::OQFlowUnitPropertyPanel(OQFlowUnitWidget* widget, int num,
                                                 Orvane::SGrid* grid, QWidget* parent,
                                                 const char* name, Qt::WindowFlags flags)
    : OQFlowUnitPanel(widget, num, false, grid, parent, name, flags) {
    property_selector_ = addPropertySelector(
        tr("Property"), tr("Enter the property that you want to analyze."), property_value_);
    addCommonRows();
    init(widget);
}

void OQFlowUnitPropertyPanel::updatePropertySelector(const QStringList& names) {
    fillSelector(property_selector_, names);
    // The colours follow the property the selector now shows.
    colormapChanged(property_selector_->currentText());
}

void OQFlowUnitPropertyPanel::changeProperty(const QString& property) {
    if (!isSelectorItem(property_selector_, property)) {
        colormapChanged(QString());
        return;
    }
    colormapChanged(property);
    settingsChanged();
}

QColor OQFlowUnitPropertyPanel::getPropertyColorValue(float value) const {
    const QColor white(255, 255, 255);
    const Orvane::Colormap* map = getColormap();
    Orvane::SGrid* grid = getSGrid();
    const Orvane::GridProperty* property =
        grid ? grid->find_property(getPropertyName().toStdString()) : nullptr;
    if (!map || !property || !std::isfinite(value)) return white;
    double low = 0, high = 0;
    property_clip_range(*property, low, high);
    std::string function = "linear";
    if (property->style()) property->style()->find_attribute("scale_function", function);
    const double f_low = Orvane::apply_scale_function(function, low);
    const double f_high = Orvane::apply_scale_function(function, high);
    const int n = map->number_of_colors();
    double index = value;
    if (f_low != f_high)
        index = (Orvane::apply_scale_function(function, value) - f_low) * n / (f_high - f_low);
    // Values outside the function's domain or the colour range stay white.
    if (!std::isfinite(index) || index < 0 || index >= n) return white;
    Orvane::ColorRGB rgb;
    if (!map->color(int(index), rgb)) return white;
    return QColor(int(rgb.r * 255), int(rgb.g * 255), int(rgb.b * 255));
}

}  // namespace Durvex
