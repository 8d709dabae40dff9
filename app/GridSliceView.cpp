#include "GridSliceView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "CameraLib.h"
#include "CellColouring.h"
#include "CellPick.h"
#include "DarezerLib.h"
#include "GraphicLib.h"
#include "PaintedSections.h"
#include "SGrid.h"
#include "Style.h"

using namespace Orvane;

namespace OrvaneApp {

namespace {

constexpr int legend_width = 70;
constexpr int margin = 8;

}  // namespace

GridSliceView::GridSliceView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(320, 240);
    controls_ = new QWidget(this);
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(0, 0, 0, 0);
    axis_box_ = new QComboBox(controls_);
    axis_box_->addItems({tr("Slice across I"), tr("Slice across J"), tr("Slice across K")});
    axis_box_->setCurrentIndex(2);
    index_box_ = new QSpinBox(controls_);
    index_box_->setPrefix(tr("Cell "));
    index_box_->setToolTip(tr("Cell index of the slice along the chosen axis"));
    property_box_ = new QComboBox(controls_);
    property_box_->setToolTip(tr("Property colouring the cells"));
    row->addWidget(axis_box_);
    row->addWidget(index_box_);
    row->addWidget(property_box_, 1);
    status_ = new QLabel(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->addWidget(controls_);
    column->addStretch(1);
    column->addWidget(status_);
    QObject::connect(axis_box_, &QComboBox::currentIndexChanged, this, [this] {
        refit_index();
        QWidget::update();
    });
    QObject::connect(index_box_, &QSpinBox::valueChanged, this, [this] { QWidget::update(); });
    QObject::connect(property_box_, &QComboBox::currentIndexChanged, this,
                     [this] { QWidget::update(); });
    CameraLib::instance()->add_camera(this);
}

GridSliceView::~GridSliceView() {
    CameraLib::instance()->remove_camera(this);
}

void GridSliceView::set_grid(const std::string& name) {
    SGrid* g = DarezerLib::instance()->find_sgrid(name);
    GObjObserver::connect(g);
    refill_properties();
    refit_index();
    QWidget::update();
}

SGrid* GridSliceView::grid() const {
    return dynamic_cast<SGrid*>(observed());
}

void GridSliceView::set_axis(int axis) {
    axis_box_->setCurrentIndex(std::clamp(axis, 0, 2));
}

void GridSliceView::set_index(int index) {
    index_box_->setValue(index + 1);
}

void GridSliceView::set_property(const std::string& name) {
    property_box_->setCurrentIndex(
        std::max(0, property_box_->findText(QString::fromStdString(name))));
}

QString GridSliceView::status_text() const {
    return status_->text();
}

void GridSliceView::redraw() {
    QWidget::update();
}

void GridSliceView::update(Component*) {
    const QString current = property_box_->currentText();
    refill_properties();
    set_property(current.toStdString());
    refit_index();
    QWidget::update();
}

void GridSliceView::disconnect(Component* component) {
    GObjObserver::disconnect(component);
    clear_grid();
}

void GridSliceView::clear_grid() {
    property_box_->clear();
    status_->clear();
    QWidget::update();
}

void GridSliceView::refill_properties() {
    CellColouring::fill_choices(*property_box_, grid());
}

void GridSliceView::refit_index() {
    const SGrid* g = grid();
    index_box_->setRange(1, g ? std::max(1, g->cells(axis_box_->currentIndex())) : 1);
}

void GridSliceView::shown_axes(int& across, int& down) const {
    const int axis = axis_box_->currentIndex();
    across = axis == 0 ? 1 : 0;
    down = axis == 2 ? 1 : 2;
}

GridSliceView::Layout GridSliceView::layout_cells() const {
    Layout l;
    const SGrid* g = grid();
    if (!g) return l;
    int across, down;
    shown_axes(across, down);
    l.columns = g->cells(across);
    l.rows = g->cells(down);
    const int top = controls_->geometry().bottom() + margin;
    const int bottom = status_->geometry().top() - margin;
    const QRect all(margin, top, width() - 2 * margin, bottom - top);
    l.legend = QRect(all.right() - legend_width + 1, all.top(), legend_width, all.height());
    l.area = QRect(all.left(), all.top(), all.width() - legend_width - margin, all.height());
    if (l.columns > 0 && l.rows > 0) {
        l.cell_w = double(l.area.width()) / l.columns;
        l.cell_h = double(l.area.height()) / l.rows;
    }
    return l;
}

QRect GridSliceView::cell_rect(int i, int j, int k) const {
    const Layout l = layout_cells();
    if (l.cell_w <= 0) return {};
    const int cell[3] = {i, j, k};
    if (cell[axis_box_->currentIndex()] != index_box_->value() - 1) return {};
    int across, down;
    shown_axes(across, down);
    const int x0 = l.area.left() + int(std::lround(cell[across] * l.cell_w));
    const int x1 = l.area.left() + int(std::lround((cell[across] + 1) * l.cell_w));
    const int y0 = l.area.top() + int(std::lround(cell[down] * l.cell_h));
    const int y1 = l.area.top() + int(std::lround((cell[down] + 1) * l.cell_h));
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

bool GridSliceView::cell_at(const QPoint& p, int cell[3]) const {
    const Layout l = layout_cells();
    if (l.cell_w <= 0 || !l.area.contains(p)) return false;
    int across, down;
    shown_axes(across, down);
    cell[axis_box_->currentIndex()] = index_box_->value() - 1;
    cell[across] = std::min(l.columns - 1, int((p.x() - l.area.left()) / l.cell_w));
    cell[down] = std::min(l.rows - 1, int((p.y() - l.area.top()) / l.cell_h));
    return true;
}

void GridSliceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const SGrid* g = grid();
    const Layout l = layout_cells();
    if (!g || l.cell_w <= 0) {
        painter.drawText(rect(), Qt::AlignCenter, tr("No grid"));
        return;
    }
    const CellColouring colouring(*g, *property_box_);
    const int axis = axis_box_->currentIndex();
    int across, down;
    shown_axes(across, down);
    for (int r = 0; r < l.rows; ++r)
        for (int c = 0; c < l.columns; ++c) {
            int cell[3];
            cell[axis] = index_box_->value() - 1;
            cell[across] = c;
            cell[down] = r;
            const size_t index = g->cell_index(cell[0], cell[1], cell[2]);
            const QColor color =
                g->is_active(index) ? colouring.colour(index) : CellColouring::inactive_colour();
            const QRect box = cell_rect(cell[0], cell[1], cell[2]);
            painter.fillRect(box, color);
            if (l.cell_w > 4 && l.cell_h > 4) {
                painter.setPen(QColor(0, 0, 0, 60));
                painter.drawRect(box);
            }
        }
    // Painted sections: bands over the marked rows and columns; a frame when the slice itself
    // is a marked cell of its axis.
    const PaintedSections marked(g);
    painter.setPen(QPen(QColor(255, 0, 255), 3));
    QColor band(255, 0, 255, 70);
    for (int index : marked.along(across)) {
        const int x0 = l.area.left() + int(std::lround(index * l.cell_w));
        const QRect r(x0, l.area.top(), int(std::lround(l.cell_w)), l.area.height());
        painter.fillRect(r, band);
        painter.drawRect(r);
    }
    for (int index : marked.along(down)) {
        const int y0 = l.area.top() + int(std::lround(index * l.cell_h));
        const QRect r(l.area.left(), y0, l.area.width(), int(std::lround(l.cell_h)));
        painter.fillRect(r, band);
        painter.drawRect(r);
    }
    const auto& on_axis = marked.along(axis);
    if (std::find(on_axis.begin(), on_axis.end(), index_box_->value() - 1) != on_axis.end())
        painter.drawRect(l.area.adjusted(1, 1, -1, -1));

    colouring.paint_legend(painter, l.legend, palette());
}

void GridSliceView::mouseMoveEvent(QMouseEvent* event) {
    int cell[3];
    const SGrid* g = grid();
    if (!g || !cell_at(event->position().toPoint(), cell)) {
        status_->clear();
        return;
    }
    const QString text = CellColouring(*g, *property_box_).cell_text(cell[0], cell[1], cell[2]);
    status_->setText(text);
}

void GridSliceView::mousePressEvent(QMouseEvent* event) {
    int cell[3];
    SGrid* g = grid();
    if (!g || !GraphicLib::instance()->current_tool() ||
        !cell_at(event->position().toPoint(), cell))
        return;
    CellPick::deliver(*g, g->cell_index(cell[0], cell[1], cell[2]));
}

void GridSliceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QWidget::update();
}

}  // namespace OrvaneApp
