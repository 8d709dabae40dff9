#pragma once
#include <QColor>
#include <QString>
#include <optional>
#include <vector>

#include "PropertyColorScale.h"

class QComboBox;
class QPainter;
class QPalette;
class QRect;

namespace Orvane {
class GridProperty;
class SGrid;
}  // namespace Orvane

namespace OrvaneApp {

// What colours the cells of a grid in the views: a property on its style's colour scale, or the
// stratigraphic units; with the legend that goes with it and the text that names a cell.
class CellColouring {
  public:
    // Fills a choice box with the grid's properties and, when it has a stratigraphic model, the
    // units entry.
    static void fill_choices(QComboBox& box, const Orvane::SGrid* grid);
    // The colouring a choice box filled by fill_choices shows.
    CellColouring(const Orvane::SGrid& grid, const QComboBox& box);
    // The named property, or the units when asked for and the grid has them.
    CellColouring(const Orvane::SGrid& grid, const QString& property, bool by_units);
    static bool units_chosen(const QComboBox& box);

    bool by_units() const { return by_units_; }
    const Orvane::GridProperty* property() const { return property_; }
    // The colour of an active cell; inactive cells are the view's to show.
    QColor colour(size_t cell) const;
    // "I .. J .. K .." and the value or unit of the cell (0-based indices).
    QString cell_text(int i, int j, int k) const;
    // "  unit NAME" for a cell of layer k when the grid has a stratigraphic model, else empty.
    QString unit_text(int k) const;
    void paint_legend(QPainter& painter, const QRect& legend, const QPalette& palette) const;

    static QColor no_value_colour() { return QColor(200, 200, 200); }
    static QColor inactive_colour() { return QColor(90, 90, 90); }

  private:
    const Orvane::SGrid& grid_;
    bool by_units_ = false;
    const Orvane::GridProperty* property_ = nullptr;
    std::optional<Orvane::PropertyColorScale> scale_;
    std::vector<QColor> layer_colours_;
};

}  // namespace OrvaneApp
