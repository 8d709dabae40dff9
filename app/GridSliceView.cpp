/*
 * Everything that can alter the picture ends in changed_view(), which refreshes the status line
 * and asks Qt for a repaint. Painting and mouse handling both go through slice(), which caches the
 * cell geometry behind a key, and fitted(), which adapts the stored viewport to the present slice
 * and widget size, so a click lands on the cell that was drawn there. The combo and spin boxes
 * hold the chosen axis, index and property, and the setters work by changing them. Pan and zoom
 * live in viewport_, while mouse_, pressed_ and dragged_ carry a gesture from one event to the
 * next.
 */
#include "GridSliceView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "CameraLib.h"
#include "CellColouring.h"
#include "CellPick.h"
#include "DarezerLib.h"
#include "GraphicLib.h"
#include "MapAxes.h"
#include "PaintedSections.h"
#include "SGrid.h"
#include "SliceAxes.h"

using namespace Orvane;

namespace OrvaneApp {

namespace {

constexpr int legend_width = 70;
constexpr int margin = 8;
// Room for the numbers and titles of the axes beside and below the cells.
constexpr int axis_bottom = 44;
// A press that moves less than this is a click, not a drag.
constexpr int drag_start = 4;

const QString axis_letter[3] = {QStringLiteral("I"), QStringLiteral("J"), QStringLiteral("K")};

// Without a unit the title stands alone: "Depth" rather than "Depth ()".
QString titled(const QString& title, const QString& unit) {
    return unit.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, unit);
}

// The unit of lengths in the grid's own coordinates (depths, distances along a section), and
// that of map coordinates; each stands in for the other when only one is given.
QString grid_unit(const GridMapInfo& info) {
    // The first entry is the one used, and it is read after the check that there is one.
    const QString u = SliceAxes::unit_symbol(info.grid_unit.empty() ? "" : info.grid_unit[0]);
    return u.isEmpty() ? SliceAxes::unit_symbol(info.map_units) : u;
}
QString map_unit(const GridMapInfo& info) {
    const QString u = SliceAxes::unit_symbol(info.map_units);
    // With identity axes, map coordinates are the grid's own, so the grid's unit wins even when
    // map units are given.
    return u.isEmpty() || MapAxes(info).identity() ? grid_unit(info) : u;
}

}  // namespace

GridSliceView::GridSliceView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(320, 240);
    controls_ = new QWidget(this);
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(0, 0, 0, 0);
    axis_box_ = new QComboBox(controls_);
    axis_box_->addItems({tr("Slice across I"), tr("Slice across J"), tr("Slice across K")});
    // Filled and set before the signals are connected below, so that no slot runs while status_
    // and the other widgets are still missing.
    axis_box_->setCurrentIndex(2);
    index_box_ = new QSpinBox(controls_);
    index_box_->setPrefix(tr("Cell "));
    index_box_->setToolTip(tr("Cell index of the slice along the chosen axis"));
    property_box_ = new QComboBox(controls_);
    property_box_->setToolTip(tr("Property colouring the cells"));
    auto* fit = new QPushButton(tr("Fit"), controls_);
    fit->setToolTip(tr("Show the whole slice again"));
    row->addWidget(axis_box_);
    row->addWidget(index_box_);
    row->addWidget(property_box_, 1);
    row->addWidget(fit);
    status_ = new QLabel(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->addWidget(controls_);
    column->addStretch(1);
    column->addWidget(status_);
    // The index range and the plane of drawing both depend on the axis, so the old zoom would
    // point at an unrelated place.
    QObject::connect(axis_box_, &QComboBox::currentIndexChanged, this, [this] {
        refit_index();
        viewport_.reset();
        changed_view();
    });
    // The viewport is left alone here, so stepping through the slices keeps the zoom and pan.
    QObject::connect(index_box_, &QSpinBox::valueChanged, this, [this] { changed_view(); });
    QObject::connect(property_box_, &QComboBox::currentIndexChanged, this,
                     [this] { changed_view(); });
    QObject::connect(fit, &QPushButton::clicked, this, [this] {
        viewport_.reset();
        changed_view();
    });
    // Done last because redraw() uses the child widgets; the destructor undoes it.
    CameraLib::instance()->add_camera(this);
}

GridSliceView::~GridSliceView() {
    CameraLib::instance()->remove_camera(this);
}

void GridSliceView::set_grid(const std::string& name) {
    SGrid* g = DarezerLib::instance()->find_sgrid(name);
    // Must come before the refills: they ask grid(), which reads the observed object.
    GObjObserver::connect(g);
    refill_properties();
    refit_index();
    viewport_.reset();
    changed_view();
}

SGrid* GridSliceView::grid() const {
    // The cast gives null both when nothing is observed and when the object is no SGrid, so
    // callers test the result.
    return dynamic_cast<SGrid*>(observed());
}

void GridSliceView::set_axis(int axis) {
    // An axis out of range is pulled in, so 5 becomes 2 (K). The box's signal does the rest, and
    // setting the axis it already has changes nothing.
    axis_box_->setCurrentIndex(std::clamp(axis, 0, 2));
}

void GridSliceView::set_index(int index) {
    // The box counts from 1, so index 0 shows as "Cell 1". It also limits the value to its range:
    // index 50 on an axis of 10 cells gives the last one.
    index_box_->setValue(index + 1);
}

void GridSliceView::set_property(const std::string& name) {
    // findText returns -1 for a name not in the list, which the maximum turns into the first
    // entry.
    property_box_->setCurrentIndex(
        std::max(0, property_box_->findText(QString::fromStdString(name))));
}

QString GridSliceView::status_text() const {
    return status_->text();
}

void GridSliceView::redraw() {
    changed_view();
}

void GridSliceView::update(Component*) {
    // Remembered by text and not by position, since the refilled list may hold other entries.
    const QString current = property_box_->currentText();
    refill_properties();
    set_property(current.toStdString());
    refit_index();
    // The map axes may have changed with the grid, and they are not part of the slice's key.
    slice_key_ = {};
    // Called outright because the boxes send their signals just when a value changes, and the grid
    // can change without that.
    changed_view();
}

void GridSliceView::disconnect(Component* component) {
    GObjObserver::disconnect(component);
    clear_grid();
}

void GridSliceView::clear_grid() {
    property_box_->clear();
    // An empty key equals the one slice() builds when there is no grid, so the empty slice counts
    // as up to date.
    slice_key_ = {};
    slice_ = {};
    changed_view();
}

void GridSliceView::refill_properties() {
    CellColouring::fill_choices(*property_box_, grid());
}

void GridSliceView::refit_index() {
    const SGrid* g = grid();
    // Counts from 1, and without a grid shrinks to the single value 1. setRange also pulls in the
    // current value: cell 40 becomes 12 on an axis of 12 cells, which sends valueChanged.
    index_box_->setRange(1, g ? std::max(1, g->cells(axis_box_->currentIndex())) : 1);
}

void GridSliceView::changed_view() {
    refresh_status();
    // The class's own update(Component*) hides the widget's update(), hence the qualifier. It
    // schedules a paint, so several calls in a row merge into one.
    QWidget::update();
}

const SliceGeometry& GridSliceView::slice() const {
    const SGrid* g = grid();
    SliceKey key;
    if (g) {
        // The grid's address is not enough, as its geometry can change in place; serial and
        // revision are compared too. The index goes from the box's 1-based count to 0-based.
        key = {g, g->serial(), g->geometry().revision(), axis_box_->currentIndex(),
               index_box_->value() - 1};
    }
    if (!(key == slice_key_)) {
        slice_ =
            g ? SliceGeometry(*g, MapAxes(g->map_info()), key.axis, key.index) : SliceGeometry();
        slice_key_ = key;
    }
    // Refers to the cached member, which a later call overwrites when the key differs, so it
    // should not be held across a change of grid or slice.
    return slice_;
}

QRect GridSliceView::plot_area() const {
    const QFontMetrics metrics(font());
    const int left = margin + metrics.horizontalAdvance("0000000.0") + metrics.height() + 12;
    const int top = controls_->geometry().bottom() + margin;
    const int bottom = status_->geometry().top() - margin - axis_bottom;
    // In a widget 800 pixels wide the plot ends at 800 - 8 - 70 - 8 = 714 and the legend starts at
    // 722.
    const int right = width() - margin - legend_width - margin;
    // The maximum keeps the rectangle from turning upside down when the widget is very low.
    return QRect(QPoint(left, top), QPoint(right, std::max(top + 1, bottom)));
}

QRect GridSliceView::legend_area() const {
    const QRect area = plot_area();
    return QRect(width() - margin - legend_width, area.top(), legend_width, area.height());
}

PlaneViewport GridSliceView::fitted() const {
    // Works on a copy, so painting and hit tests leave the stored viewport as it was; wheelEvent()
    // is where a fitted one is stored.
    PlaneViewport v = viewport_;
    const SliceGeometry& s = slice();
    const QRectF box = s.bounds();
    // Leaves 3% free on each side: a slice 1000 wide is fitted as 1060.
    const double pad_x = box.width() * 0.03, pad_y = box.height() * 0.03;
    v.fit(box.adjusted(-pad_x, -pad_y, pad_x, pad_y), QRectF(plot_area()),
          s.is_map() ? PlaneViewport::Kind::Map : PlaneViewport::Kind::Section);
    return v;
}

QRect GridSliceView::cell_rect(int i, int j, int k) const {
    const SliceGeometry::Cell* cell = slice().find(i, j, k);
    if (!cell) return {};
    // For a slanted cell this is the upright box round its outline, so it can reach over
    // neighbours.
    return to_view().map(cell->outline).boundingRect().toRect();
}

const SliceGeometry::Cell* GridSliceView::cell_at(const QPoint& p) const {
    // Matches the clipping in paintEvent(): a zoomed slice extends beyond the plot area, but its
    // cells cannot be hit where they are not drawn.
    if (!grid() || !plot_area().contains(p)) return nullptr;
    return slice().cell_at(to_view().inverted().map(QPointF(p)));
}

QString GridSliceView::x_title() const {
    const SGrid* g = grid();
    if (!g) return {};
    const int axis = axis_box_->currentIndex();
    if (axis == 2) return titled(tr("X"), map_unit(g->map_info()));
    // Across I (0) the distance runs along J (1 - 0 = 1), across J along I. K must have returned
    // above, since 1 - 2 is no valid index.
    return titled(tr("Distance along %1").arg(axis_letter[1 - axis]), grid_unit(g->map_info()));
}

QString GridSliceView::y_title() const {
    const SGrid* g = grid();
    if (!g) return {};
    if (axis_box_->currentIndex() == 2) return titled(tr("Y"), map_unit(g->map_info()));
    const QString depth = titled(tr("Depth"), grid_unit(g->map_info()));
    // A section is stretched to its panel: say how much the depths are.
    const PlaneViewport v = fitted();
    // With 0.1 pixels per unit across and 0.5 down this gives "vertical x 5"; a ratio within 5% of
    // 1 is not mentioned. The tiny floor avoids dividing by zero.
    const double exaggeration = v.scale_y() / std::max(1e-300, v.scale_x());
    if (std::abs(exaggeration - 1) < 0.05) return depth;
    return tr("%1, vertical x %2").arg(depth).arg(exaggeration, 0, 'g', 3);
}

void GridSliceView::refresh_status() {
    const SGrid* g = grid();
    // Looked up afresh, as a zoom or a new slice can put another cell under a mouse that has not
    // moved.
    const SliceGeometry::Cell* cell = mouse_ ? cell_at(*mouse_) : nullptr;
    if (!g || !cell) {
        status_->clear();
        return;
    }
    status_->setText(
        CellColouring(*g, *property_box_).cell_text(cell->ijk[0], cell->ijk[1], cell->ijk[2]));
}

void GridSliceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const SGrid* g = grid();
    const SliceGeometry& s = slice();
    if (!g || s.cells().empty()) {
        painter.drawText(rect(), Qt::AlignCenter, tr("No grid"));
        return;
    }
    const CellColouring colouring(*g, *property_box_);
    const PaintedSections marked(g);
    const QRect area = plot_area();
    // Taken once, so that cells, faults, axes and scale bar share one mapping.
    const PlaneViewport view = fitted();
    const QTransform to_view = view.to_view();
    painter.fillRect(area, palette().base());
    painter.save();
    // Cells of a zoomed slice would otherwise spill over the axes and legend; the restore below
    // lifts the clip before those are painted.
    painter.setClipRect(area);
    const QPen outline(QColor(0, 0, 0, 60));
    for (const SliceGeometry::Cell& cell : s.cells()) {
        const QPolygonF shape = to_view.map(cell.outline);
        const QRectF box = shape.boundingRect();
        if (!box.intersects(area)) continue;
        QColor colour =
            cell.active ? colouring.colour(cell.index) : CellColouring::inactive_colour();
        if (!marked.empty() && marked.marks(cell.ijk[0], cell.ijk[1], cell.ijk[2]))
            colour = PaintedSections::tint(colour);
        painter.setBrush(colour);
        // Cells of 4 pixels or less go without an outline, which would cover much of their colour.
        painter.setPen(box.width() > 4 && box.height() > 4 ? outline : QPen(Qt::NoPen));
        painter.drawPolygon(shape);
    }
    // Faults come after the cells so that no fill hides them, and still inside the clip.
    painter.setPen(QPen(QColor(20, 20, 20), 2));
    for (const QLineF& fault : s.faults()) painter.drawLine(to_view.map(fault));
    painter.restore();

    SliceAxes::paint_axes(painter, area, to_view, x_title(), y_title(), palette());
    if (s.is_map()) {
        SliceAxes::paint_north_arrow(painter, area, palette());
        SliceAxes::paint_scale_bar(painter, area, view.scale_x(), map_unit(g->map_info()),
                                   palette());
    }
    colouring.paint_legend(painter, legend_area(), palette());
}

void GridSliceView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The first move after entering has no earlier position, so its step is zero.
    const QPoint last = mouse_.value_or(at);
    mouse_ = at;
    // Moving 2 right and 1 down (3) is still a click; 2 and 2 (4) starts a drag. From then on
    // dragged_ lets even the smallest step pan, also back near the press point.
    if (pressed_ && (event->buttons() & Qt::LeftButton) &&
        (dragged_ || (at - *pressed_).manhattanLength() >= drag_start)) {
        dragged_ = true;
        viewport_.pan(QPointF(at - last));
        changed_view();
        return;
    }
    // Hovering changes only the status line: no need to draw the cells again.
    refresh_status();
}

void GridSliceView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = event->position().toPoint();
    // Makes the first step of a drag count from the press point.
    mouse_ = pressed_;
    dragged_ = false;
}

void GridSliceView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    // Read before the flags are cleared for the next press.
    const bool click = !dragged_;
    pressed_.reset();
    dragged_ = false;
    SGrid* g = grid();
    if (!click || !g || !GraphicLib::instance()->current_tool()) return;
    // The cell is the one under the release point, which may lie a few pixels from the press.
    if (const SliceGeometry::Cell* cell = cell_at(event->position().toPoint()))
        CellPick::deliver(*g, cell->index);
}

void GridSliceView::wheelEvent(QWheelEvent* event) {
    const QPointF at = event->position();
    if (!plot_area().contains(at.toPoint())) return;
    // Stored first so that the zoom starts from the view as it is now drawn.
    viewport_ = fitted();
    // A usual wheel notch of 120 gives a factor of about 1.2, and -120 its inverse, so steps in
    // and out cancel.
    viewport_.zoom(std::pow(1.0015, event->angleDelta().y()), at);
    mouse_ = at.toPoint();
    changed_view();
    event->accept();
}

void GridSliceView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Otherwise a later changed_view() would bring back the text of a cell the mouse has left.
    mouse_.reset();
    status_->clear();
}

void GridSliceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The plot area and the fit are worked out anew at each paint, so a repaint is enough.
    QWidget::update();
}

}  // namespace OrvaneApp
