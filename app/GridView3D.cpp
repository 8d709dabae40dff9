/*
 * Draws a grid in 3-D on one canvas and, on request, a second grid beside it or over it, both seen
 * through one camera. The input boxes hold the display settings: the option setters move a box,
 * and the box's signal runs the handler that passes the new value to the canvases. Two watches
 * follow the shown and the compared grid, and grid() reads the first of them, so a new grid has to
 * be connected before the steps that depend on it. The colourings are rebuilt after either grid
 * changes, because the status line reads them.
 */
#include "GridView3D.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QOpenGLContext>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "CameraLib.h"
#include "CellColouring.h"
#include "ColourLegend.h"
#include "DarezerLib.h"
#include "GridCanvas3D.h"
#include "MapAxes.h"
#include "OrbitCamera.h"
#include "PaintedSections.h"
#include "SGrid.h"

using namespace Orvane;

namespace OrvaneApp {

namespace {

// The colours a canvas gives the active cells of a grid: the colouring, with the painted
// sections over it.
GridCanvas3D::Colours cell_colours(const SGrid& g, std::shared_ptr<const CellColouring> colouring) {
    // Shared ownership lets the returned function be copied and outlive this call while it still
    // reaches the sections and the colouring.
    auto sections = std::make_shared<PaintedSections>(&g);
    const size_t ni = size_t(g.cells(0)), layer = ni * size_t(g.cells(1));
    return [colouring, sections, ni, layer](size_t cell) {
        const QColor c = colouring->colour(cell);
        if (sections->empty() ||
            !sections->marks(int(cell % ni), int(cell % layer / ni), int(cell / layer)))
            return c;
        return PaintedSections::tint(c);
    };
}

}  // namespace

// Creates the camera first, since both canvases are built on it, and fills the rows of controls
// before the canvases exist. Most connections wait until the end, when the widgets their handlers
// touch have been created. The range boxes are the exception: they are connected as they are made,
// and apply_range uses canvas_, so their values must not change before canvas_ is set.
GridView3D::GridView3D(QWidget* parent) : QWidget(parent) {
    setMinimumSize(320, 240);
    camera_ = new OrbitCamera(this);

    auto* top_row = new QHBoxLayout;
    property_box_ = new QComboBox(this);
    property_box_->setToolTip(tr("Property colouring the cells"));
    inactive_box_ = new QCheckBox(tr("Inactive cells as wire frame"), this);
    exaggeration_box_ = new QDoubleSpinBox(this);
    exaggeration_box_->setPrefix(tr("Vertical x "));
    exaggeration_box_->setRange(0.1, 100);
    exaggeration_box_->setDecimals(1);
    exaggeration_box_->setValue(1);
    exaggeration_box_->setToolTip(tr("Vertical exaggeration"));
    top_row->addWidget(property_box_, 1);
    top_row->addWidget(exaggeration_box_);
    const std::pair<QString, void (GridView3D::*)()> views[] = {
        {tr("Top"), &GridView3D::view_top},
        {tr("From south"), &GridView3D::view_from_south},
        {tr("From east"), &GridView3D::view_from_east}};
    for (const auto& [text, slot] : views) {
        auto* button = new QPushButton(text, this);
        connect(button, &QPushButton::clicked, this, slot);
        top_row->addWidget(button);
    }
    auto* reset = new QPushButton(tr("Reset"), this);
    connect(reset, &QPushButton::clicked, camera_, &OrbitCamera::reset);
    top_row->addWidget(reset);

    auto* range_row = new QHBoxLayout;
    const QString axis_names[3] = {tr("I"), tr("J"), tr("K")};
    for (int a = 0; a < 3; ++a) {
        from_box_[a] = new QSpinBox(this);
        to_box_[a] = new QSpinBox(this);
        from_box_[a]->setToolTip(tr("First cell shown along %1").arg(axis_names[a]));
        to_box_[a]->setToolTip(tr("Last cell shown along %1").arg(axis_names[a]));
        range_row->addWidget(new QLabel(axis_names[a], this));
        range_row->addWidget(from_box_[a]);
        range_row->addWidget(to_box_[a]);
        for (QSpinBox* box : {from_box_[a], to_box_[a]})
            connect(box, &QSpinBox::valueChanged, this, &GridView3D::apply_range);
    }
    range_row->addSpacing(12);
    range_row->addWidget(inactive_box_);
    range_row->addStretch(1);
    auto* compare_row = new QHBoxLayout;
    compare_box_ = new QComboBox(this);
    compare_box_->setToolTip(tr("Another grid to compare with"));
    compare_mode_box_ = new QComboBox(this);
    compare_mode_box_->addItems({tr("beside"), tr("over, as wire frame")});
    compare_row->addWidget(new QLabel(tr("Compare with"), this));
    compare_row->addWidget(compare_box_, 1);
    compare_row->addWidget(compare_mode_box_);

    auto* split = new QSplitter(Qt::Horizontal, this);
    canvas_ = new GridCanvas3D(camera_);
    second_ = new GridCanvas3D(camera_);
    // Hidden explicitly, so that adding it to the splitter does not show it; apply_compare decides
    // when it appears.
    second_->hide();
    // The canvases start without a parent. The splitter takes ownership when they are placed in
    // it; otherwise unplaced_ owns them. Either way the pointers stay valid, so the other methods
    // need no check for missing OpenGL.
    if (opengl_available()) {
        split->addWidget(canvas_);
        split->addWidget(second_);
    } else {
        // Kept apart from the window, which could not compose them.
        unplaced_.emplace_back(canvas_);
        unplaced_.emplace_back(second_);
        split->addWidget(
            new QLabel(tr("This display offers no OpenGL: the 3-D view cannot draw"), split));
    }
    legend_ = new ColourLegend(this);
    auto* middle = new QHBoxLayout;
    middle->addWidget(split, 1);
    middle->addWidget(legend_);

    status_ = new QLabel(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addLayout(top_row);
    column->addLayout(range_row);
    column->addLayout(compare_row);
    column->addLayout(middle, 1);
    column->addWidget(status_);

    connect(property_box_, &QComboBox::currentIndexChanged, this, &GridView3D::apply_colouring);
    connect(inactive_box_, &QCheckBox::toggled, canvas_, &GridCanvas3D::set_inactive_wire);
    // The exaggeration changes the drawn height, so the camera has to be framed again. Yaw and
    // pitch are read before framing and set again after it, which keeps the viewing direction
    // whatever framing does to the angles.
    connect(exaggeration_box_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        canvas_->set_z_scale(v);
        second_->set_z_scale(v);
        const float yaw = camera_->yaw(), pitch = camera_->pitch();
        frame_camera();
        camera_->look(yaw, pitch);
    });
    connect(compare_box_, &QComboBox::currentIndexChanged, this, &GridView3D::apply_compare);
    connect(compare_mode_box_, &QComboBox::currentIndexChanged, this, &GridView3D::apply_compare);
    for (GridCanvas3D* c : {canvas_, second_}) {
        connect(c, &GridCanvas3D::hovered, this, [this](long cell) { show_cell(cell, false); });
        connect(c, &GridCanvas3D::clicked, this, [this](long cell) { show_cell(cell, true); });
    }
    watch_.on_change = [this] { grid_changed(); };
    watch_.on_gone = [this] { grid_gone(); };
    compare_watch_.on_change = [this] { apply_compare(); };
    // Going back to entry 0 emits a signal only if the index changes, so apply_compare is also
    // called directly. Running it twice is harmless, as it derives its state from the boxes.
    compare_watch_.on_gone = [this] {
        compare_box_->setCurrentIndex(0);
        apply_compare();
    };
    CameraLib::instance()->add_camera(this);
    refill_compare();
}

GridView3D::~GridView3D() {
    // Matches the add_camera call in the constructor; without it the library would keep a pointer
    // to a destroyed view.
    CameraLib::instance()->remove_camera(this);
}

// Finds the answer once per process and keeps it. The platform name is checked first, so no
// context is tried on the listed platforms; elsewhere a trial context has to be created
// successfully. Needs a running QGuiApplication.
bool GridView3D::opengl_available() {
    // These platforms draw without a window system that could show an OpenGL widget.
    static const bool available = [] {
        const QString platform = QGuiApplication::platformName();
        for (const char* none : {"offscreen", "minimal", "minimalegl", "vnc", "linuxfb"})
            if (platform == QLatin1String(none)) return false;
        QOpenGLContext context;
        return context.create();
    }();
    return available;
}

// The watch is the single record of the shown grid, so there is no second pointer to keep in step.
// The result is null when nothing is observed, and callers have to check for that.
SGrid* GridView3D::grid() const {
    return dynamic_cast<SGrid*>(watch_.observed());
}

// The watch is connected first because refit_ranges, refill_compare, apply_compare and
// frame_camera ask grid() for the grid. refill_compare comes before apply_compare, so that the
// grid now shown is no longer offered for comparison when the choice is read. An unknown name
// gives a null grid, which empties the view.
void GridView3D::set_grid(const std::string& name) {
    SGrid* g = DarezerLib::instance()->find_sgrid(name);
    watch_.connect(g);
    CellColouring::fill_choices(*property_box_, g);
    if (g) {
        Point3 lo, hi;
        GridSurface::map_bounds(*g, MapAxes(g->map_info()), lo, hi);
        // The centre of the box becomes the origin of the drawn coordinates, which keeps the
        // floats small. Near 6,000,000, neighbouring floats are 0.5 apart, too coarse for cell
        // corners. The old origin stays when there is no grid.
        origin_ = (lo + hi) * 0.5;
    }
    canvas_->set_grid(g, origin_);
    refit_ranges(true);
    refill_compare();
    apply_compare();
    frame_camera();
}

// Refilling the property list can lose the selection, so its text is saved first and looked up
// again afterwards. origin_ is left as it was, so the camera and a compared grid still fit the
// redrawn one. apply_colouring is called directly because restoring the same index may emit no
// signal, while the values behind it may have changed.
void GridView3D::grid_changed() {
    const QString current = property_box_->currentText();
    CellColouring::fill_choices(*property_box_, grid());
    set_property(current.toStdString());
    refit_ranges(false);
    canvas_->set_grid(grid(), origin_);
    apply_colouring();
}

// Empties the main canvas, the legend and the status line. The compared grid has its own watch and
// is not disconnected here.
void GridView3D::grid_gone() {
    property_box_->clear();
    status_->clear();
    canvas_->set_grid(nullptr, origin_);
    colouring_.reset();
    legend_->set_colouring(nullptr);
}

void GridView3D::set_property(const std::string& name) {
    // findText returns -1 for a name not in the list, and max turns that into the first entry.
    property_box_->setCurrentIndex(
        std::max(0, property_box_->findText(QString::fromStdString(name))));
}

// The boxes count from 1, so from 0 and to 4 appear as 1 and 5. The spin boxes clamp values
// outside the grid, and each box that changes triggers apply_range.
void GridView3D::set_range(int axis, int from, int to) {
    from_box_[axis]->setValue(from + 1);
    to_box_[axis]->setValue(to + 1);
}

void GridView3D::set_inactive_wire(bool on) {
    inactive_box_->setChecked(on);
}

void GridView3D::set_exaggeration(double factor) {
    exaggeration_box_->setValue(factor);
}

// The list is refilled first so that a grid loaded since the last refill can be found. The mode is
// set before the grid, so the new grid is applied in the requested way at once. A name that is not
// in the list selects "(none)".
void GridView3D::set_compare(const std::string& name, Compare how) {
    refill_compare();
    compare_mode_box_->setCurrentIndex(how == Compare::Beside ? 0 : 1);
    compare_box_->setCurrentIndex(
        std::max(0, compare_box_->findText(QString::fromStdString(name))));
}

QString GridView3D::status_text() const {
    return status_->text();
}

// The arguments are yaw and pitch in degrees: pitch 0 looks straight down and -90 looks level,
// where yaw picks the side.
void GridView3D::view_top() {
    camera_->look(0, 0);
}

void GridView3D::view_from_south() {
    camera_->look(0, -90);
}

void GridView3D::view_from_east() {
    camera_->look(-90, -90);
}

void GridView3D::redraw() {
    // The painted sections may have changed.
    apply_colouring();
    refill_compare();
}

// Fits the I, J and K boxes to the size of the grid, either resetting them to the whole grid or
// keeping the user's choice as far as it fits. Without a grid each box allows just 1.
void GridView3D::refit_ranges(bool whole_grid) {
    const SGrid* g = grid();
    for (int a = 0; a < 3; ++a) {
        const int n = g ? std::max(1, g->cells(a)) : 1;
        // Signals are blocked because the boxes pass through half-updated states here; the single
        // apply_range at the end passes on the final one.
        const QSignalBlocker block_from(from_box_[a]), block_to(to_box_[a]);
        // A range that reached the last cell keeps reaching it when the grid grows.
        const bool to_end = whole_grid || to_box_[a]->value() == to_box_[a]->maximum();
        if (whole_grid) from_box_[a]->setValue(1);
        from_box_[a]->setRange(1, n);
        to_box_[a]->setRange(1, n);
        if (to_end) to_box_[a]->setValue(n);
    }
    apply_range();
}

// Turns the 1-based boxes into the 0-based range, both ends included: boxes 3 and 5 give 2 to 4. A
// first cell beyond the last one leaves no index in the range.
void GridView3D::apply_range() {
    GridSurface::Range range;
    for (int a = 0; a < 3; ++a) {
        range.lo[size_t(a)] = from_box_[a]->value() - 1;
        range.hi[size_t(a)] = to_box_[a]->value() - 1;
    }
    canvas_->set_range(range);
}

// Builds new colourings instead of changing the old ones, which a canvas may still hold through
// its colour function. The second grid is coloured by the same property name and the same by-units
// choice as the first. show_cell dereferences these pointers, so this has to run whenever a canvas
// gets another grid.
void GridView3D::apply_colouring() {
    const SGrid* g = grid();
    colouring_ = g ? std::make_shared<const CellColouring>(*g, *property_box_) : nullptr;
    legend_->set_colouring(colouring_);
    if (g) canvas_->set_colours(cell_colours(*g, colouring_));
    const SGrid* other = second_->grid();
    second_colouring_ =
        other ? std::make_shared<const CellColouring>(*other, property_box_->currentText(),
                                                      colouring_ && colouring_->by_units())
              : nullptr;
    if (other) second_->set_colours(cell_colours(*other, second_colouring_));
}

void GridView3D::refill_compare() {
    const QString current = compare_box_->currentText();
    // Clearing and reselecting would otherwise run apply_compare on a half-filled list. Callers
    // that need the comparison updated call it themselves.
    const QSignalBlocker block(compare_box_);
    compare_box_->clear();
    compare_box_->addItem(tr("(none)"));
    for (const std::string& name : DarezerLib::instance()->names(SGrid::type_name_static()))
        if (DarezerLib::instance()->find_sgrid(name) != grid())
            compare_box_->addItem(QString::fromStdString(name));
    // Keeps the previous choice by name; if it is gone, or is now the main grid, entry 0,
    // "(none)", is selected.
    compare_box_->setCurrentIndex(std::max(0, compare_box_->findText(current)));
}

// Hands the compared grid to one place at most: the second canvas when beside, the overlay of the
// main canvas when over. The other place gets null, which clears what an earlier mode left. Both
// grids use origin_, so they keep their true relative position. apply_colouring comes last because
// it asks second_ for its grid.
void GridView3D::apply_compare() {
    SGrid* other =
        compare_box_->currentIndex() > 0
            ? DarezerLib::instance()->find_sgrid(compare_box_->currentText().toStdString())
            : nullptr;
    compare_watch_.connect(other);
    const bool beside = other && compare_mode_box_->currentIndex() == 0;
    canvas_->set_overlay(beside ? nullptr : other);
    second_->set_grid(beside ? other : nullptr, origin_);
    second_->set_z_scale(exaggeration_box_->value());
    second_->setVisible(beside);
    apply_colouring();
}

// Aims at the centre of the active cells' box, less the origin and with z exaggerated as drawn.
// The radius is half the box's diagonal: a size of 3000 x 4000 x 100 at exaggeration 10 gives
// hypot(3000, 4000, 1000) / 2, about 2550.
void GridView3D::frame_camera() {
    const SGrid* g = grid();
    if (!g) return;
    Point3 lo, hi;
    GridSurface::map_bounds(*g, MapAxes(g->map_info()), lo, hi);
    const double z = exaggeration_box_->value();
    const Point3 size = hi - lo;
    camera_->frame({float((lo.x + hi.x) / 2 - origin_.x), float((lo.y + hi.y) / 2 - origin_.y),
                    float(((lo.z + hi.z) / 2 - origin_.z) * z)},
                   float(std::hypot(size.x, size.y, size.z * z) / 2));
}

void GridView3D::show_cell(long cell, bool with_unit) {
    // sender() tells which canvas emitted the signal, so this works only when called from a signal
    // connection; a direct call finds no canvas and clears the status line.
    const auto* canvas = qobject_cast<const GridCanvas3D*>(sender());
    const SGrid* g = canvas ? canvas->grid() : nullptr;
    if (!g || cell < 0) {
        status_->clear();
        return;
    }
    const size_t ni = size_t(g->cells(0)), layer = ni * size_t(g->cells(1));
    const int i = int(size_t(cell) % ni), j = int(size_t(cell) % layer / ni);
    const int k = int(size_t(cell) / layer);
    // The colouring has to belong to the grid the cell index came from, since the two grids can
    // differ in size and properties.
    const CellColouring& colouring = g == grid() ? *colouring_ : *second_colouring_;
    QString text = colouring.cell_text(i, j, k);
    if (with_unit && !colouring.by_units()) text += colouring.unit_text(k);
    if (g != grid()) text = QString::fromStdString(g->name()) + "  " + text;
    status_->setText(text);
}

}  // namespace OrvaneApp
