#pragma once
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CameraObserver.h"
#include "GObjObserver.h"
#include "PlaneViewport.h"
#include "SliceGeometry.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace Orvane {
class SGrid;
}

namespace OrvaneApp {

// Shows one grid as a slice of cells at a chosen index along I, J or K, in true geometry: a
// slice across I or J as a vertical section (distance along the slice against depth, with the
// cells' real tops and bases and the faults), a slice across K as a map in map coordinates with
// north up and a scale bar. Cells are coloured by a chosen property with its style's colour map,
// with a legend, the painted sections of the grid's "*sections" style attribute, and the cell
// under the mouse in a status line. The wheel zooms, dragging pans, and a click on a cell while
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
    // The box round cell (i, j, k) as drawn; empty when it is not on the slice.
    QRect cell_rect(int i, int j, int k) const;
    // The titles of the axes as drawn, units included.
    QString x_title() const;
    QString y_title() const;

    // Orvane::CameraObserver
    void redraw() override;
    // Orvane::GObjObserver
    void update(Orvane::Component* component) override;
    void disconnect(Orvane::Component* component) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The cells of the current slice, made again when the grid, its geometry or the slice
    // changed.
    const SliceGeometry& slice() const;
    // The area the cells are drawn in and the colour bar beside it.
    QRect plot_area() const;
    QRect legend_area() const;
    // The viewport fitted to the slice and the plot area as they are now.
    PlaneViewport fitted() const;
    QTransform to_view() const { return fitted().to_view(); }
    const SliceGeometry::Cell* cell_at(const QPoint& p) const;
    // The status line for the cell under the last mouse position.
    void refresh_status();
    // Something shown changed: draw again and say what is under the mouse now.
    void changed_view();
    void refill_properties();
    void refit_index();
    void clear_grid();

    QComboBox* axis_box_;
    QSpinBox* index_box_;
    QComboBox* property_box_;
    QLabel* status_;
    QWidget* controls_;

    PlaneViewport viewport_;
    std::optional<QPoint> mouse_;    // where the mouse is over the widget
    std::optional<QPoint> pressed_;  // where the left button went down
    bool dragged_ = false;

    struct SliceKey {
        const Orvane::SGrid* grid = nullptr;
        std::uint64_t serial = 0, revision = 0;
        int axis = -1, index = -1;
        bool operator==(const SliceKey&) const = default;
    };
    mutable SliceKey slice_key_;
    mutable SliceGeometry slice_;
};

}  // namespace OrvaneApp
