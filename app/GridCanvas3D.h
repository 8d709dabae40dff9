#pragma once
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QTimer>
#include <functional>
#include <memory>

#include "GridSurface.h"
#include "MapAxes.h"

namespace Orvane {
class SGrid;
}

namespace OrvaneApp {

class OrbitCamera;

// Draws grids in 3-D with OpenGL: the seen faces of the active cells of one grid, filled in the
// colours it is given and lit from the eye, with their edges; optionally the inactive cells and
// another grid as wire frames. Depth goes downwards, scaled by the vertical exaggeration.
// Dragging turns the camera (left button) or moves it (right or middle button, or left with
// shift), the wheel zooms; a click picks the cell under the mouse when a tool is installed.
class GridCanvas3D : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT
  public:
    using Colours = std::function<QColor(size_t cell)>;

    explicit GridCanvas3D(OrbitCamera* camera, QWidget* parent = nullptr);
    ~GridCanvas3D() override;

    // The grid to draw (or none) and the origin subtracted from map coordinates, shared by the
    // views drawn together so that they line up.
    void set_grid(Orvane::SGrid* grid, const Orvane::Point3& origin);
    Orvane::SGrid* grid() const { return grid_; }
    void set_range(const GridSurface::Range& range);
    void set_colours(Colours colours);  // of the active cells
    void set_inactive_wire(bool on);
    void set_overlay(Orvane::SGrid* grid);  // drawn as the wire frame of its seen faces
    void set_z_scale(double scale);
    double z_scale() const { return z_scale_; }
    OrbitCamera* camera() const { return camera_; }

    // The cell drawn under a point of the widget, or -1.
    long cell_at(const QPoint& p);
    // Where a point in grid coordinates (x, y, depth) shows in the widget.
    QPointF screen_point(const Orvane::Point3& grid_point) const;
    size_t face_count() const { return surface_.face_count(); }
    static QColor background() { return QColor(250, 250, 252); }

  signals:
    void hovered(long cell);
    void clicked(long cell);
    void framed();  // after each frame drawn

  protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    // A set of faces on the graphics card: corners, colours, triangles and edges.
    struct Mesh {
        QOpenGLBuffer corners{QOpenGLBuffer::VertexBuffer};
        QOpenGLBuffer colours{QOpenGLBuffer::VertexBuffer};
        QOpenGLBuffer triangles{QOpenGLBuffer::IndexBuffer};
        QOpenGLBuffer edges{QOpenGLBuffer::IndexBuffer};
        int faces = 0;
    };
    void rebuild();
    void recolour();
    void upload(const GridSurface& surface, Mesh& mesh, bool filled);
    void draw_edges(Mesh& mesh, const QColor& colour);
    QMatrix4x4 model_matrix() const;
    QMatrix4x4 mvp() const;
    void release_meshes();

    OrbitCamera* camera_;
    Orvane::SGrid* grid_ = nullptr;
    Orvane::SGrid* overlay_ = nullptr;
    MapAxes axes_;
    Orvane::Point3 origin_;
    GridSurface::Range range_;
    Colours colours_;
    bool inactive_wire_ = false;
    double z_scale_ = 1;
    bool geometry_dirty_ = true, colours_dirty_ = true;

    GridSurface surface_;
    std::unique_ptr<QOpenGLShaderProgram> program_;
    Mesh surface_mesh_, inactive_mesh_, overlay_mesh_;

    QPoint press_, last_;
    Qt::MouseButton button_ = Qt::NoButton;
    bool dragged_ = false;
    QTimer still_timer_;  // runs while the camera is moving
};

}  // namespace OrvaneApp
