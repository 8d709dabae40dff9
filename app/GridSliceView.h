#pragma once
#include <QWidget>
#include <string>
#include <vector>

#include "CameraObserver.h"
#include "GObjObserver.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace Orvane {
class SGrid;
}

namespace OrvaneApp {

// Shows one grid as a slice of cells at a chosen index along I, J or K, coloured by a chosen
// property with its style's colour map, with a legend, the painted sections of the grid's
// "*sections" style attribute, and the hovered cell in a status line. A click on a cell while
// a tool is installed picks that cell.
class GridSliceView : public QWidget, public Orvane::CameraObserver, public Orvane::GObjObserver {
    Q_OBJECT
  public:
    explicit GridSliceView(QWidget* parent = nullptr);
    ~GridSliceView() override;

    // Shows the grid of that name, or nothing when there is none.
    void set_grid(const std::string& name);
    Orvane::SGrid* grid() const;
    void set_axis(int axis);    // 0 I, 1 J, 2 K: the axis across the slice
    void set_index(int index);  // 0-based cell index along the axis
    void set_property(const std::string& name);
    QString status_text() const;
    // Where cell (i, j, k) is drawn; empty when it is not on the slice.
    QRect cell_rect(int i, int j, int k) const;

    // Orvane::CameraObserver
    void redraw() override;
    // Orvane::GObjObserver
    void update(Orvane::Component* component) override;
    void disconnect(Orvane::Component* component) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Layout {
        QRect area;       // the cells
        QRect legend;     // the colour bar
        int columns = 0;  // cells across (first shown axis)
        int rows = 0;     // cells down (second shown axis)
        double cell_w = 0, cell_h = 0;
    };
    // The two axes shown across and down the slice.
    void shown_axes(int& across, int& down) const;
    Layout layout_cells() const;
    // The cell under a point of the widget; false when there is none.
    bool cell_at(const QPoint& p, int cell[3]) const;
    void refill_properties();
    void refit_index();
    void clear_grid();

    QComboBox* axis_box_;
    QSpinBox* index_box_;
    QComboBox* property_box_;
    QLabel* status_;
    QWidget* controls_;
};

}  // namespace OrvaneApp
