#pragma once
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "CameraObserver.h"
#include "GridSurface.h"
#include "GridWatch.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace Orvane {
class SGrid;
}

namespace OrvaneApp {

class CellColouring;
class ColourLegend;
class GridCanvas3D;
class OrbitCamera;

// The 3-D view of a grid in its true geometry: coloured by a property or by the units, with
// the legend, inactive cells hidden or as a wire frame, I, J and K ranges, vertical
// exaggeration, view buttons, the painted sections, and the cell under the mouse in a status
// line. A second grid can be shown beside it or over it as a wire frame, with the camera shared.
class GridView3D : public QWidget, public Orvane::CameraObserver {
    Q_OBJECT
  public:
    enum class Compare { Beside, Over };

    explicit GridView3D(QWidget* parent = nullptr);
    ~GridView3D() override;

    // Shows the grid of that name, or nothing when there is none.
    void set_grid(const std::string& name);
    Orvane::SGrid* grid() const;
    void set_property(const std::string& name);
    // Cells from..to along an axis (0-based, both included).
    void set_range(int axis, int from, int to);
    void set_inactive_wire(bool on);
    void set_exaggeration(double factor);
    // Shows another grid beside this one or over it (empty name: none).
    void set_compare(const std::string& name, Compare how);
    QString status_text() const;
    GridCanvas3D* canvas() const { return canvas_; }
    GridCanvas3D* second_canvas() const { return second_; }
    OrbitCamera* camera() const { return camera_; }
    void view_top();
    void view_from_south();
    void view_from_east();
    // Whether the platform can show OpenGL widgets; where it cannot, the view says so.
    static bool opengl_available();

    // Orvane::CameraObserver
    void redraw() override;

  private:
    void grid_changed();
    void grid_gone();
    void refit_ranges(bool whole_grid);
    void apply_range();
    void apply_colouring();
    void apply_compare();
    void frame_camera();
    void show_cell(long cell, bool with_unit);
    void refill_compare();

    OrbitCamera* camera_;
    GridCanvas3D* canvas_;
    GridCanvas3D* second_;
    ColourLegend* legend_;
    QComboBox* property_box_;
    QCheckBox* inactive_box_;
    QDoubleSpinBox* exaggeration_box_;
    QSpinBox* from_box_[3];
    QSpinBox* to_box_[3];
    QComboBox* compare_box_;
    QComboBox* compare_mode_box_;
    QLabel* status_;
    GridWatch watch_, compare_watch_;
    std::shared_ptr<const CellColouring> colouring_, second_colouring_;
    Orvane::Point3 origin_;
    std::vector<std::unique_ptr<QWidget>> unplaced_;
};

}  // namespace OrvaneApp
