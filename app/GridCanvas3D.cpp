/*
 * Draws the faces GridSurface takes from a grid, and turns mouse events into camera moves, hover
 * reports and cell picks. The setters store their value, mark geometry or colours stale where
 * needed and ask for a repaint; the buffers are refilled in paintGL, where the OpenGL context is
 * current. Each face has four vertices of its own, so face f owns vertices 4f to 4f + 3, and the
 * index and colour arrays rely on that.
 */
#include "GridCanvas3D.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "CellPick.h"
#include "GraphicLib.h"
#include "OrbitCamera.h"
#include "SGrid.h"

using namespace Orvane;

namespace OrvaneApp {

namespace {

// mvp places the corner on the screen; mv alone gives the eye position from which the fragment
// shader derives the face's slope.
const char* vertex_shader = R"(#version 120
attribute vec3 corner;
attribute vec4 colour;
uniform mat4 mvp;
uniform mat4 mv;
varying vec3 eye;
varying vec4 tint;
void main() {
    eye = (mv * vec4(corner, 1.0)).xyz;
    tint = colour;
    gl_Position = mvp * vec4(corner, 1.0);
}
)";

// A light at the eye: a face square to the line of sight shows its colour unchanged. The
// face's normal comes from the slopes of the eye position across the pixel, so no normals
// need storing.
const char* fragment_shader = R"(#version 120
varying vec3 eye;
varying vec4 tint;
uniform bool lit;
uniform vec4 line_colour;
void main() {
    if (!lit) {
        gl_FragColor = line_colour;
        return;
    }
    vec3 n = normalize(cross(dFdx(eye), dFdy(eye)));
    gl_FragColor = vec4(tint.rgb * (0.35 + 0.65 * abs(n.z)), 1.0);
}
)";

constexpr int corner_attribute = 0, colour_attribute = 1;
// Below this many pixels of mouse travel a press and release is a click.
constexpr int click_slack = 3;

QVector4D rgba(const QColor& c) {
    return {float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
}

}  // namespace

GridCanvas3D::GridCanvas3D(OrbitCamera* camera, QWidget* parent)
    : QOpenGLWidget(parent), camera_(camera) {
    setMouseTracking(true);
    setMinimumSize(200, 150);
    // While the camera moves the edges are left out, which keeps the picture fluid on software
    // OpenGL; they come back once it has been still for a moment.
    still_timer_.setSingleShot(true);
    still_timer_.setInterval(250);
    connect(&still_timer_, &QTimer::timeout, this, [this] { QOpenGLWidget::update(); });
    connect(camera_, &OrbitCamera::changed, this, [this] {
        // Each change restarts the timer, so the edges return 250 ms after the last one.
        still_timer_.start();
        QOpenGLWidget::update();
    });
}

GridCanvas3D::~GridCanvas3D() {
    // The buffers and the program belong to this widget's context, which must be current while
    // they are released.
    makeCurrent();
    release_meshes();
    program_.reset();
    doneCurrent();
}

void GridCanvas3D::set_grid(SGrid* grid, const Point3& origin) {
    // The pointer is read again at later paints and on clicks, so the grid must stay alive until
    // another one, or null, is set.
    grid_ = grid;
    axes_ = grid ? MapAxes(grid->map_info()) : MapAxes();
    origin_ = origin;
    geometry_dirty_ = true;
    QOpenGLWidget::update();
}

void GridCanvas3D::set_range(const GridSurface::Range& range) {
    range_ = range;
    geometry_dirty_ = true;
    QOpenGLWidget::update();
}

void GridCanvas3D::set_colours(Colours colours) {
    // Called later, once per face in recolour, and again after each rebuild, so whatever the
    // function refers to must still exist then.
    colours_ = std::move(colours);
    colours_dirty_ = true;
    QOpenGLWidget::update();
}

void GridCanvas3D::set_inactive_wire(bool on) {
    inactive_wire_ = on;
    geometry_dirty_ = true;
    QOpenGLWidget::update();
}

void GridCanvas3D::set_overlay(SGrid* grid) {
    overlay_ = grid;
    geometry_dirty_ = true;
    QOpenGLWidget::update();
}

void GridCanvas3D::set_z_scale(double scale) {
    // Nothing becomes stale: the stored corners are unscaled, and the scale enters through
    // model_matrix and the pick.
    z_scale_ = scale;
    QOpenGLWidget::update();
}

void GridCanvas3D::initializeGL() {
    initializeOpenGLFunctions();
    program_ = std::make_unique<QOpenGLShaderProgram>();
    program_->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex_shader);
    program_->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment_shader);
    // Attribute locations take effect at the next link, so they are bound before it.
    program_->bindAttributeLocation("corner", corner_attribute);
    program_->bindAttributeLocation("colour", colour_attribute);
    program_->link();
    for (Mesh* m : {&surface_mesh_, &inactive_mesh_, &overlay_mesh_}) {
        m->corners.create();
        m->colours.create();
        m->triangles.create();
        m->edges.create();
    }
    // The new buffers are empty, so the next paint has to fill them.
    geometry_dirty_ = true;
}

void GridCanvas3D::release_meshes() {
    for (Mesh* m : {&surface_mesh_, &inactive_mesh_, &overlay_mesh_}) {
        m->corners.destroy();
        m->colours.destroy();
        m->triangles.destroy();
        m->edges.destroy();
        m->faces = 0;
    }
}

void GridCanvas3D::upload(const GridSurface& surface, Mesh& mesh, bool filled) {
    mesh.faces = int(surface.face_count());
    mesh.corners.bind();
    mesh.corners.allocate(surface.corners().data(), int(surface.corners().size() * sizeof(float)));
    // Four edges of two ends each make eight indices per face. Face 2 owns vertices 8 to 11 and
    // gives 8-9, 9-10, 10-11 and 11-8; the remainder by 4 closes the loop.
    std::vector<std::uint32_t> edges(surface.face_count() * 8);
    for (std::uint32_t f = 0; f < surface.face_count(); ++f)
        for (std::uint32_t e = 0; e < 4; ++e) {
            edges[f * 8 + e * 2] = f * 4 + e;
            edges[f * 8 + e * 2 + 1] = f * 4 + (e + 1) % 4;
        }
    mesh.edges.bind();
    mesh.edges.allocate(edges.data(), int(edges.size() * sizeof(std::uint32_t)));
    // Meshes drawn as wire need no triangles.
    if (!filled) return;
    std::vector<std::uint32_t> triangles(surface.face_count() * 6);
    // Splits a face along its diagonal: face 2 becomes 8, 9, 10 and 8, 10, 11.
    static constexpr std::uint32_t fan[6] = {0, 1, 2, 0, 2, 3};
    for (std::uint32_t f = 0; f < surface.face_count(); ++f)
        for (int t = 0; t < 6; ++t) triangles[f * 6 + std::uint32_t(t)] = f * 4 + fan[t];
    mesh.triangles.bind();
    mesh.triangles.allocate(triangles.data(), int(triangles.size() * sizeof(std::uint32_t)));
}

void GridCanvas3D::rebuild() {
    geometry_dirty_ = false;
    // The old colours were laid out for the old list of faces.
    colours_dirty_ = true;
    surface_ = grid_ ? GridSurface(*grid_, axes_, range_, GridSurface::Cells::Active, origin_)
                     : GridSurface();
    upload(surface_, surface_mesh_, true);
    // An empty surface is uploaded instead of skipping the call, so that a wire no longer wanted
    // drops to zero faces and disappears.
    upload(grid_ && inactive_wire_
               ? GridSurface(*grid_, axes_, range_, GridSurface::Cells::Inactive, origin_)
               : GridSurface(),
           inactive_mesh_, false);
    // The overlay uses its own map axes and a default range, but the same origin, so that it lines
    // up with the main grid.
    upload(overlay_ ? GridSurface(*overlay_, MapAxes(overlay_->map_info()), {},
                                  GridSurface::Cells::Active, origin_)
                    : GridSurface(),
           overlay_mesh_, false);
}

void GridCanvas3D::recolour() {
    colours_dirty_ = false;
    const auto& cells = surface_.face_cells();
    std::vector<std::uint32_t> colours(cells.size() * 4);
    for (size_t f = 0; f < cells.size(); ++f) {
        const QColor c = colours_ ? colours_(cells[f]) : QColor(200, 200, 200);
        // Bytes in memory order red, green, blue, alpha.
        const std::uint32_t packed = std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 |
                                     std::uint32_t(c.blue()) << 16 | 0xff000000u;
        // With one colour at all four corners there is nothing to blend across the face.
        for (size_t v = 0; v < 4; ++v) colours[f * 4 + v] = packed;
    }
    surface_mesh_.colours.bind();
    surface_mesh_.colours.allocate(colours.data(), int(colours.size() * sizeof(std::uint32_t)));
}

QMatrix4x4 GridCanvas3D::model_matrix() const {
    QMatrix4x4 m;
    m.scale(1, 1, float(z_scale_));
    return m;
}

QMatrix4x4 GridCanvas3D::mvp() const {
    // Applied from right to left: z scale, view, projection. A height of zero counts as 1 to avoid
    // dividing by it.
    return camera_->projection(float(width()) / float(std::max(1, height()))) * camera_->view() *
           model_matrix();
}

void GridCanvas3D::draw_edges(Mesh& mesh, const QColor& colour) {
    if (mesh.faces == 0) return;
    program_->setUniformValue("lit", false);
    program_->setUniformValue("line_colour", rgba(colour));
    mesh.corners.bind();
    program_->enableAttributeArray(corner_attribute);
    program_->setAttributeBuffer(corner_attribute, GL_FLOAT, 0, 3);
    // The surface mesh alone has colours uploaded, and the face pass leaves this array enabled, so
    // it is switched off for lines.
    program_->disableAttributeArray(colour_attribute);
    mesh.edges.bind();
    // The null pointer is an offset of zero into the bound index buffer.
    glDrawElements(GL_LINES, mesh.faces * 8, GL_UNSIGNED_INT, nullptr);
}

void GridCanvas3D::paintGL() {
    // The geometry goes first: rebuild marks the colours stale, and they are then refilled in this
    // same paint.
    if (geometry_dirty_) rebuild();
    if (colours_dirty_) recolour();
    const QColor bg = background();
    glClearColor(float(bg.redF()), float(bg.greenF()), float(bg.blueF()), 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    program_->bind();
    program_->setUniformValue("mvp", mvp());
    program_->setUniformValue("mv", camera_->view() * model_matrix());
    if (surface_mesh_.faces > 0) {
        // Faces a little behind their edges, so the edges are not lost in the faces.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1, 1);
        program_->setUniformValue("lit", true);
        surface_mesh_.corners.bind();
        program_->enableAttributeArray(corner_attribute);
        program_->setAttributeBuffer(corner_attribute, GL_FLOAT, 0, 3);
        surface_mesh_.colours.bind();
        program_->enableAttributeArray(colour_attribute);
        program_->setAttributeBuffer(colour_attribute, GL_UNSIGNED_BYTE, 0, 4);
        surface_mesh_.triangles.bind();
        glDrawElements(GL_TRIANGLES, surface_mesh_.faces * 6, GL_UNSIGNED_INT, nullptr);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // Lines come after the opaque faces, so that a translucent one tints what is already drawn:
    // alpha 50 of 255 covers about a fifth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!still_timer_.isActive()) draw_edges(surface_mesh_, QColor(0, 0, 0, 50));
    draw_edges(inactive_mesh_, QColor(90, 90, 90));
    draw_edges(overlay_mesh_, QColor(20, 20, 20, 210));
    glDisable(GL_BLEND);
    program_->release();
    emit framed();
}

long GridCanvas3D::cell_at(const QPoint& p) {
    if (surface_.face_count() == 0 || width() <= 0 || height() <= 0) return -1;
    // The z scale is left out of this matrix, so the ray lies in the stretched space; pick
    // receives z_scale_ to allow for it.
    const QMatrix4x4 inverse =
        (camera_->projection(float(width()) / float(std::max(1, height()))) * camera_->view())
            .inverted();
    // Maps the pixel's centre to -1..1: at a width of 200, pixel 0 gives -0.995 and pixel 199
    // gives 0.995. y is flipped because window rows count downwards.
    const float x = 2.0f * (float(p.x()) + 0.5f) / float(width()) - 1;
    const float y = 1 - 2.0f * (float(p.y()) + 0.5f) / float(height());
    // Depths -1 and 1 are the near and far planes, so the ray crosses the whole visible depth.
    const QVector3D from = inverse.map(QVector3D(x, y, -1)), to = inverse.map(QVector3D(x, y, 1));
    const QVector3D dir = to - from;
    return surface_.pick({from.x(), from.y(), from.z()}, {dir.x(), dir.y(), dir.z()}, z_scale_);
}

QPointF GridCanvas3D::screen_point(const Point3& grid_point) const {
    const Point3 m = axes_.to_map(grid_point);
    // The origin is taken off before the cast to float: near 6,000,000 a float moves in steps of
    // 0.5, which would lose small offsets. z changes sign first, so origin_.z is measured in the
    // flipped direction.
    const QVector3D ndc = mvp().map(
        QVector3D(float(m.x - origin_.x), float(m.y - origin_.y), float(-m.z - origin_.z)));
    return {(ndc.x() + 1) / 2 * width(), (1 - ndc.y()) / 2 * height()};
}

void GridCanvas3D::mousePressEvent(QMouseEvent* event) {
    press_ = last_ = event->position().toPoint();
    button_ = event->button();
    dragged_ = false;
}

void GridCanvas3D::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Mouse tracking is on, so moves also arrive with no button held.
    if (button_ == Qt::NoButton) {
        emit hovered(cell_at(p));
        return;
    }
    // Once set, this lasts until the next press, so returning to the starting point does not make
    // a click. A travel of 3 pixels is still a click, 4 is a drag.
    if ((p - press_).manhattanLength() > click_slack) dragged_ = true;
    if (!dragged_) return;
    // last_ stands still within the slack, so the first step of a drag includes that travel.
    const QPoint d = p - last_;
    last_ = p;
    const bool pan = button_ != Qt::LeftButton || (event->modifiers() & Qt::ShiftModifier);
    const float h = float(std::max(1, height()));
    // Both directions are divided by the height, so a pixel counts the same across and down.
    if (pan)
        camera_->pan(float(d.x()) / h, -float(d.y()) / h);
    else
        camera_->turn(float(d.x()) * 0.4f, float(d.y()) * 0.4f);
}

void GridCanvas3D::mouseReleaseEvent(QMouseEvent* event) {
    // Worked out before button_ is reset on the next line.
    const bool click = !dragged_ && button_ == Qt::LeftButton;
    button_ = Qt::NoButton;
    if (!click) return;
    const long cell = cell_at(event->position().toPoint());
    // A miss is reported too, as -1; the tool below receives hits only.
    emit clicked(cell);
    if (cell >= 0 && grid_ && GraphicLib::instance()->current_tool())
        CellPick::deliver(*grid_, size_t(cell));
}

void GridCanvas3D::wheelEvent(QWheelEvent* event) {
    // A usual wheel notch is 120 units and gives a factor of 0.85, two give 0.7225, and one notch
    // back undoes one forward. Smaller steps count in proportion in the exponent.
    camera_->zoom(std::pow(0.85f, float(event->angleDelta().y()) / 120.0f));
}

void GridCanvas3D::leaveEvent(QEvent*) {
    // Clears the last hover, since no further move arrives once the pointer has left.
    emit hovered(-1);
}

}  // namespace OrvaneApp
