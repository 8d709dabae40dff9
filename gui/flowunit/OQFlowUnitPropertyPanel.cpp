/*
 * Connects the property selector to the colour side of the base panel and turns a mean value into
 * a cell colour. Both filling the selector and choosing an item go through colormapChanged(), so
 * the stored map and scale belong to the selected property when getPropertyColorValue() reads
 * them.
 */
#include "OQFlowUnitPropertyPanel.h"

#include <cmath>
#include <optional>

#include "Durvex_gui_init.h"
#include "OQGObjContextSelector.h"
#include "SGrid.h"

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

// Text that is not in the list only detaches the style observer; the statistics are not marked out
// of date.
void OQFlowUnitPropertyPanel::changeProperty(const QString& property) {
    if (!isSelectorItem(property_selector_, property)) {
        colormapChanged(QString());
        return;
    }
    colormapChanged(property);
    settingsChanged();
}

// The property is looked up again because the stored map outlives it. For a constant property low
// equals high, so the middle entry is taken: index 127 of 256 colours.
QColor OQFlowUnitPropertyPanel::getPropertyColorValue(float value) const {
    const QColor white(255, 255, 255);
    const Orvane::Colormap* map = getColormap();
    Orvane::SGrid* grid = getSGrid();
    const Orvane::GridProperty* property =
        grid ? grid->find_property(getPropertyName().toStdString()) : nullptr;
    const Orvane::PropertyColorScale* scale = getColorScale();
    if (!map || !property || !scale || !std::isfinite(value)) return white;
    // A property without a range (a constant) sits in the middle of the map.
    const std::optional<long> index = scale->low() == scale->high()
                                          ? std::optional<long>((map->number_of_colors() - 1) / 2)
                                          : scale->index(value, map->number_of_colors());
    // Values outside the function's domain or the colour range stay white.
    if (!index || *index < 0 || *index >= map->number_of_colors()) return white;
    Orvane::ColorRGB rgb;
    if (!map->color(int(*index), rgb)) return white;
    // The casts truncate: a component of 0.5 becomes 127.
    return QColor(int(rgb.r * 255), int(rgb.g * 255), int(rgb.b * 255));
}

}  // namespace Durvex
