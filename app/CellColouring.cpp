#include "CellColouring.h"

#include <QComboBox>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "PropertyUnit.h"
#include "SGrid.h"
#include "Style.h"

using namespace Orvane;

namespace OrvaneApp {

namespace {

// The choice box's entry that colours the cells by their stratigraphic unit.
const QString units_entry = QStringLiteral("*units");

QColor to_qcolor(const ColorRGB& c) {
    return QColor::fromRgbF(c.r, c.g, c.b);
}

// The colour of each K layer by its stratigraphic unit: the unit's own colour, else one of a
// few distinct ones in turn.
std::vector<QColor> unit_layer_colours(const SGrid& g) {
    static const QColor fallback[] = {
        QColor(230, 159, 0), QColor(86, 180, 233), QColor(0, 158, 115),  QColor(240, 228, 66),
        QColor(0, 114, 178), QColor(213, 94, 0),   QColor(204, 121, 167)};
    std::vector<QColor> colours;
    const SGridActivityModel* model = g.sgrid_activity_model();
    for (int u = 0; model && u < model->number_of_layers(); ++u) {
        const LayerInfo* unit = model->layer(u);
        const QColor own(QString::fromStdString(unit->colour()));
        colours.insert(colours.end(), size_t(unit->nb_k_cells()),
                       own.isValid() ? own : fallback[u % std::size(fallback)]);
    }
    colours.resize(size_t(g.cells(2)), CellColouring::no_value_colour());
    return colours;
}

// The colour of a value on the property's scale, as the host converts it; the view shows a
// value beyond a clip in the end colour, one the scale cannot take in the colour of no value.
QColor value_color(const Colormap& map, const PropertyColorScale& scale, double v) {
    const int n = map.number_of_colors();
    const std::optional<long> index = scale.index(v, n);
    if (n == 0 || !index) return CellColouring::no_value_colour();
    ColorRGB c;
    map.color(int(std::clamp(*index, 0L, long(n - 1))), c);
    return to_qcolor(c);
}

}  // namespace

void CellColouring::fill_choices(QComboBox& box, const SGrid* grid) {
    const QSignalBlocker block(&box);
    box.clear();
    if (!grid) return;
    for (const std::string& name : grid->names("properties"))
        box.addItem(QString::fromStdString(name));
    if (grid->sgrid_activity_model()) box.addItem(QObject::tr("Stratigraphic units"), units_entry);
}

bool CellColouring::units_chosen(const QComboBox& box) {
    return box.currentData().toString() == units_entry;
}

CellColouring::CellColouring(const SGrid& grid, const QComboBox& box)
    : CellColouring(grid, box.currentText(), units_chosen(box)) {}

CellColouring::CellColouring(const SGrid& grid, const QString& property, bool by_units)
    : grid_(grid) {
    by_units_ = by_units && grid.sgrid_activity_model();
    if (by_units_)
        layer_colours_ = unit_layer_colours(grid);
    else
        property_ = grid.find_property(property.toStdString());
    if (property_) scale_.emplace(*property_);
}

QColor CellColouring::colour(size_t cell) const {
    if (by_units_) {
        const size_t layer = cell / (size_t(grid_.cells(0)) * size_t(grid_.cells(1)));
        return layer_colours_[layer];
    }
    if (property_ && property_->has_value(cell))
        return value_color(property_->style()->colormap(), *scale_, property_->values()[cell]);
    return no_value_colour();
}

QString CellColouring::cell_text(int i, int j, int k) const {
    QString text = QObject::tr("I %1  J %2  K %3").arg(i + 1).arg(j + 1).arg(k + 1);
    const size_t index = grid_.cell_index(i, j, k);
    if (by_units_)
        text += unit_text(k);
    else if (property_)
        text += property_->has_value(index)
                    ? QObject::tr("  %1 %2")
                          .arg(QString::fromStdString(property_->name()))
                          .arg(property_->values()[index])
                    : QObject::tr("  %1 no value").arg(QString::fromStdString(property_->name()));
    return text;
}

QString CellColouring::unit_text(int k) const {
    QString text;
    const SGridActivityModel* model = grid_.sgrid_activity_model();
    for (int u = 0; model && u < model->number_of_layers(); ++u)
        if (k >= model->first_k(u) && k < model->first_k(u) + model->layer(u)->nb_k_cells())
            text += QObject::tr("  unit %1")
                        .arg(QString::fromStdString(model->layer(u)->rock_feature_name()));
    return text;
}

void CellColouring::paint_legend(QPainter& painter, const QRect& legend,
                                 const QPalette& palette) const {
    // The units with their colours, or the colour map from the high value at the top to the
    // low value at the bottom.
    if (by_units_) {
        const SGridActivityModel* model = grid_.sgrid_activity_model();
        for (int u = 0; u < model->number_of_layers(); ++u) {
            const QRect swatch(legend.left(), legend.top() + 4 + 20 * u, 14, 14);
            painter.fillRect(swatch, layer_colours_[size_t(model->first_k(u))]);
            painter.setPen(palette.windowText().color());
            painter.drawRect(swatch);
            painter.drawText(QPoint(swatch.right() + 6, swatch.bottom()),
                             QString::fromStdString(model->layer(u)->rock_feature_name()));
        }
        return;
    }
    if (!property_) return;
    // Sampled along the scale function, so that a log scale shows its decades evenly; labelled at
    // both clips and at round values (the decades on a log scale) between them.
    const QRect bar(legend.left(), legend.top() + 16, 18, legend.height() - 32);
    const Colormap& map = property_->style()->colormap();
    const int last = std::max(1, bar.height() - 1);
    for (int y = 0; y < bar.height(); ++y) {
        painter.setPen(value_color(map, *scale_, scale_->value_at(1.0 - double(y) / last)));
        painter.drawLine(bar.left(), bar.top() + y, bar.right(), bar.top() + y);
    }
    painter.setPen(palette.windowText().color());
    painter.drawRect(bar);
    const int text_height = painter.fontMetrics().ascent();
    for (double v : scale_->legend_values(std::max(1, bar.height() / (3 * text_height)))) {
        const int y = bar.top() + int(std::lround((1.0 - scale_->fraction_of(v)) * last));
        painter.drawLine(bar.right(), y, bar.right() + 3, y);
        painter.drawText(QPoint(bar.right() + 5, y + text_height / 2), QString::number(v, 'g', 4));
    }
    painter.drawText(QPoint(legend.left(), legend.top() + 10),
                     QString::fromStdString(property_title(*property_)));
}

}  // namespace OrvaneApp
