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
#include <memory>
#include <optional>
#include <sstream>

#include "CameraLib.h"
#include "DarezerLib.h"
#include "GraphicLib.h"
#include "PickTarget.h"
#include "PropertyColorScale.h"
#include "SGrid.h"
#include "SGridPickInfo.h"
#include "Style.h"

using namespace Orvane;

namespace OrvaneApp {

namespace {

// The property box's entry that colours the cells by their stratigraphic unit.
const QString units_entry = QStringLiteral("*units");

constexpr int legend_width = 70;
constexpr int margin = 8;

QColor to_qcolor(const ColorRGB& c) {
    return QColor::fromRgbF(c.r, c.g, c.b);
}

// The colour of a value on the property's scale, as the host converts it; the view shows a
// value beyond a clip in the end colour, one the scale cannot take in the colour of no value.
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
    colours.resize(size_t(g.cells(2)), QColor(200, 200, 200));
    return colours;
}

QColor value_color(const Colormap& map, const PropertyColorScale& scale, double v) {
    const int n = map.number_of_colors();
    const std::optional<long> index = scale.index(v, n);
    if (n == 0 || !index) return QColor(200, 200, 200);
    ColorRGB c;
    map.color(int(std::clamp(*index, 0L, long(n - 1))), c);
    return to_qcolor(c);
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
    const QSignalBlocker block(property_box_);
    property_box_->clear();
    if (const SGrid* g = grid())
        for (const std::string& name : g->names("properties"))
            property_box_->addItem(QString::fromStdString(name));
    if (const SGrid* g = grid(); g && g->sgrid_activity_model())
        property_box_->addItem(tr("Stratigraphic units"), units_entry);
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

std::vector<std::vector<int>> GridSliceView::painted_sections() const {
    // "N a on index a on index ...": an entry with on = 1 marks a cell index along axis a (1..3).
    std::vector<std::vector<int>> marked(3);
    const SGrid* g = grid();
    std::string text;
    if (!g || !g->style()->find_attribute("*sections", text)) return marked;
    std::istringstream in(text);
    int n = 0;
    in >> n;
    for (int e = 0; e < n; ++e) {
        int axis = 0, on = 0, index = 0;
        if (!(in >> axis >> on >> index)) break;
        if (on == 1 && axis >= 1 && axis <= 3 && index >= 0 && index < g->cells(axis - 1))
            marked[size_t(axis - 1)].push_back(index);
    }
    return marked;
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
    const bool by_units = property_box_->currentData().toString() == units_entry;
    const std::vector<QColor> layer_colours =
        by_units ? unit_layer_colours(*g) : std::vector<QColor>();
    const GridProperty* p =
        by_units ? nullptr : g->find_property(property_box_->currentText().toStdString());
    const std::optional<PropertyColorScale> scale =
        p ? std::optional<PropertyColorScale>(*p) : std::nullopt;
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
            QColor color = QColor(200, 200, 200);
            if (!g->is_active(index))
                color = QColor(90, 90, 90);
            else if (by_units)
                color = layer_colours[size_t(cell[2])];
            else if (p && p->has_value(index))
                color = value_color(p->style()->colormap(), *scale, p->values()[index]);
            const QRect box = cell_rect(cell[0], cell[1], cell[2]);
            painter.fillRect(box, color);
            if (l.cell_w > 4 && l.cell_h > 4) {
                painter.setPen(QColor(0, 0, 0, 60));
                painter.drawRect(box);
            }
        }
    // Painted sections: bands over the marked rows and columns; a frame when the slice itself
    // is a marked cell of its axis.
    const std::vector<std::vector<int>> marked = painted_sections();
    painter.setPen(QPen(QColor(255, 0, 255), 3));
    QColor band(255, 0, 255, 70);
    for (int index : marked[size_t(across)]) {
        const int x0 = l.area.left() + int(std::lround(index * l.cell_w));
        const QRect r(x0, l.area.top(), int(std::lround(l.cell_w)), l.area.height());
        painter.fillRect(r, band);
        painter.drawRect(r);
    }
    for (int index : marked[size_t(down)]) {
        const int y0 = l.area.top() + int(std::lround(index * l.cell_h));
        const QRect r(l.area.left(), y0, l.area.width(), int(std::lround(l.cell_h)));
        painter.fillRect(r, band);
        painter.drawRect(r);
    }
    const auto& on_axis = marked[size_t(axis)];
    if (std::find(on_axis.begin(), on_axis.end(), index_box_->value() - 1) != on_axis.end())
        painter.drawRect(l.area.adjusted(1, 1, -1, -1));

    // Legend: the units with their colours, or the colour map from the high value at the top
    // to the low value at the bottom.
    if (by_units) {
        const SGridActivityModel* model = g->sgrid_activity_model();
        for (int u = 0; u < model->number_of_layers(); ++u) {
            const QRect swatch(l.legend.left(), l.legend.top() + 4 + 20 * u, 14, 14);
            painter.fillRect(swatch, layer_colours[size_t(model->first_k(u))]);
            painter.setPen(palette().windowText().color());
            painter.drawRect(swatch);
            painter.drawText(QPoint(swatch.right() + 6, swatch.bottom()),
                             QString::fromStdString(model->layer(u)->rock_feature_name()));
        }
        return;
    }
    if (!p) return;
    const double lo = scale->low(), hi = scale->high();
    const QRect bar(l.legend.left(), l.legend.top() + 16, 18, l.legend.height() - 32);
    const Colormap& map = p->style()->colormap();
    for (int y = 0; y < bar.height(); ++y) {
        const double v = hi - (hi - lo) * y / std::max(1, bar.height() - 1);
        painter.setPen(value_color(map, *scale, v));
        painter.drawLine(bar.left(), bar.top() + y, bar.right(), bar.top() + y);
    }
    painter.setPen(palette().windowText().color());
    painter.drawRect(bar);
    painter.drawText(QPoint(bar.right() + 4, bar.top() + 8), QString::number(hi, 'g', 4));
    painter.drawText(QPoint(bar.right() + 4, bar.bottom()), QString::number(lo, 'g', 4));
    painter.drawText(QPoint(l.legend.left(), l.legend.top() + 10),
                     QString::fromStdString(p->name()));
}

void GridSliceView::mouseMoveEvent(QMouseEvent* event) {
    int cell[3];
    const SGrid* g = grid();
    if (!g || !cell_at(event->position().toPoint(), cell)) {
        status_->clear();
        return;
    }
    QString text = tr("I %1  J %2  K %3").arg(cell[0] + 1).arg(cell[1] + 1).arg(cell[2] + 1);
    const size_t index = g->cell_index(cell[0], cell[1], cell[2]);
    if (const SGridActivityModel* model = g->sgrid_activity_model();
        model && property_box_->currentData().toString() == units_entry) {
        for (int u = 0; u < model->number_of_layers(); ++u)
            if (cell[2] >= model->first_k(u) &&
                cell[2] < model->first_k(u) + model->layer(u)->nb_k_cells())
                text += tr("  unit %1")
                            .arg(QString::fromStdString(model->layer(u)->rock_feature_name()));
    } else if (const GridProperty* p = g->find_property(property_box_->currentText().toStdString()))
        text += p->has_value(index)
                    ? tr("  %1 %2").arg(QString::fromStdString(p->name())).arg(p->values()[index])
                    : tr("  %1 no value").arg(QString::fromStdString(p->name()));
    status_->setText(text);
}

void GridSliceView::mousePressEvent(QMouseEvent* event) {
    int cell[3];
    SGrid* g = grid();
    if (!g || !GraphicLib::instance()->current_tool() ||
        !cell_at(event->position().toPoint(), cell))
        return;
    PickedItem item;
    item.target = std::make_shared<PickTarget>();
    item.target->point = g->geometry().cell_center(cell[0], cell[1], cell[2]);
    item.target->info =
        std::make_shared<SGridPickInfo>(g, long(g->cell_index(cell[0], cell[1], cell[2])));
    GraphicLib::instance()->deliver_pick({item});
}

void GridSliceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QWidget::update();
}

}  // namespace OrvaneApp
