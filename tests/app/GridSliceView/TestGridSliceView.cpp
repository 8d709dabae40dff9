#include "TestGridSliceView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <set>

#include "CameraLib.h"
#include "DarezerLib.h"
#include "GraphicLib.h"
#include "GridSliceView.h"
#include "GridVerbs.h"
#include "ModelFileOpener.h"
#include "SGrid.h"
#include "SGridBuilder.h"
#include "SGridPickInfo.h"
#include "SampleModel.h"
#include "Tool.h"

using OrvaneApp::GridSliceView;

using namespace Orvane;

namespace {

// Keeps what the view delivered.
class RecordingTool : public Tool {
  public:
    void picked() override { picks.push_back(GraphicLib::instance()->selection()); }
    std::vector<std::vector<PickedItem>> picks;
};

// 4 x 3 x 2 cells; PORO = i + 10 k, so each cell of a K slice has its own colour along I.
SGrid* make_grid() {
    SGrid* g = SGridBuilder(4, 3, 2).cell_size(100, 100, 10).add("g");
    GridProperty* poro = g->add_property("PORO", "porosity");
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i) poro->values()[g->cell_index(i, j, k)] = float(i + 10 * k);
    return g;
}

// The view at a readable size, on slice K 1 of "g" coloured by PORO.
bool show_poro_slice(GridSliceView& view) {
    view.resize(520, 360);
    view.set_grid("g");
    view.set_property("PORO");
    view.set_index(0);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

QRgb at(const QImage& image, const QRect& r) {
    return image.pixel(r.center());
}

QColor map_colour(const Colormap& map, int index) {
    ColorRGB c;
    map.color(index, c);
    return QColor::fromRgbF(c.r, c.g, c.b);
}

// Grid x towards north and grid y towards west, about an origin far from zero, in feet on the
// map and metres in depth.
GridMapInfo rotated_to_north() {
    GridMapInfo info;
    info.map_units = "FEET";
    info.map_axes = {460000, 5930000, 460100, 5930000, 460100, 5930100};
    info.grid_unit = {"METRES", ""};
    return info;
}

void show_slice(GridSliceView& view, const std::string& grid, int axis, int index) {
    view.resize(640, 420);
    view.set_grid(grid);
    view.set_axis(axis);
    view.set_index(index);
    view.show();
}

void send_drag(QWidget& w, const QPoint& from, const QPoint& to) {
    QMouseEvent press(QEvent::MouseButtonPress, from, w.mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(&w, &press);
    for (int step = 1; step <= 4; ++step) {
        const QPoint p = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, p, w.mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&w, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, w.mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(&w, &release);
}

}  // namespace

void TestGridSliceView::initTestCase() {
    register_grid_verbs();
}

void TestGridSliceView::init() {
    DarezerLib::instance()->clear();
    GraphicLib::instance()->reset_tool();
    GraphicLib::instance()->set_selection({});
}

void TestGridSliceView::colours_sections_and_legend() {
    SGrid* g = make_grid();
    GridSliceView view;
    QVERIFY(show_poro_slice(view));
    const QImage plain = view.grab().toImage();
    // The low and high ends of the colour map at the smallest and largest value of PORO.
    ColorRGB low, high;
    const Colormap& map = g->find_property("PORO")->style()->colormap();
    map.color(0, low);
    map.color(map.number_of_colors() - 1, high);
    QCOMPARE(QColor(at(plain, view.cell_rect(0, 1, 0))), QColor::fromRgbF(low.r, low.g, low.b));
    QVERIFY(at(plain, view.cell_rect(1, 1, 0)) != at(plain, view.cell_rect(0, 1, 0)));
    // Clips narrow the range: value 1 reaches the top of the map.
    g->find_property("PORO")->style()->set_attribute("high_clip", "1");
    const QImage clipped = view.grab().toImage();
    QCOMPARE(QColor(at(clipped, view.cell_rect(1, 1, 0))),
             QColor::fromRgbF(high.r, high.g, high.b));
    g->find_property("PORO")->style()->set_attribute("high_clip", "13");

    // A merge group over I cells 1 and 2, as the merge dialog paints it.
    g->style()->set_attribute("*sections", " 4 1 1 1 1 1 2 2 0 0 3 0 0");
    CameraLib::instance()->update_all_cameras();
    const QImage painted = view.grab().toImage();
    painted.save(QDir::current().filePath("grid_slice_view.png"));
    QVERIFY(at(painted, view.cell_rect(1, 1, 0)) != at(plain, view.cell_rect(1, 1, 0)));
    QVERIFY(at(painted, view.cell_rect(2, 0, 0)) != at(plain, view.cell_rect(2, 0, 0)));
    QCOMPARE(at(painted, view.cell_rect(3, 1, 0)), at(plain, view.cell_rect(3, 1, 0)));
    QCOMPARE(at(painted, view.cell_rect(0, 2, 0)), at(plain, view.cell_rect(0, 2, 0)));
    // Unpainted again: all axes off.
    g->style()->set_attribute("*sections", " 3 1 0 0 2 0 0 3 0 0");
    QCOMPARE(at(view.grab().toImage(), view.cell_rect(1, 1, 0)),
             at(plain, view.cell_rect(1, 1, 0)));
}

// The view reads the percentile clips as the flow-unit table does: the 50th percentile of
// PORO lies halfway between 3 and 10.
void TestGridSliceView::percentile_clips() {
    SGrid* g = make_grid();
    g->find_property("PORO")->style()->set_attribute("high_pclip", "50");
    GridSliceView view;
    QVERIFY(show_poro_slice(view));
    const QImage image = view.grab().toImage();
    const Colormap& map = g->find_property("PORO")->style()->colormap();
    const int n = map.number_of_colors();
    const auto colour = [&map](int index) {
        ColorRGB c;
        map.color(index, c);
        return QColor::fromRgbF(c.r, c.g, c.b).rgb();
    };
    QCOMPARE(at(image, view.cell_rect(0, 1, 0)), colour(0));
    QCOMPARE(at(image, view.cell_rect(3, 1, 0)), colour(int(3.0 * n / 6.5)));
    // Above the high clip: the end colour.
    view.set_index(1);
    QCOMPARE(at(view.grab().toImage(), view.cell_rect(1, 1, 1)), colour(n - 1));
}

void TestGridSliceView::hover_names_the_cell_data() {
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("cell");
    QTest::addColumn<QString>("status");
    QTest::newRow("K slice") << 2 << 1 << QList<int>{2, 1, 1} << "I 3  J 2  K 2  PORO 12";
    QTest::newRow("I slice") << 0 << 3 << QList<int>{3, 2, 0} << "I 4  J 3  K 1  PORO 3";
    QTest::newRow("J slice") << 1 << 0 << QList<int>{1, 0, 1} << "I 2  J 1  K 2  PORO 11";
}

void TestGridSliceView::hover_names_the_cell() {
    QFETCH(int, axis);
    QFETCH(int, index);
    QFETCH(QList<int>, cell);
    QFETCH(QString, status);
    make_grid();
    GridSliceView view;
    view.resize(520, 360);
    view.set_grid("g");
    view.set_axis(axis);
    view.set_index(index);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.cell_rect(cell[0], cell[1], cell[2]).isValid());
    // A cell off the slice is not drawn.
    int other[3] = {cell[0], cell[1], cell[2]};
    other[axis] = (index + 1) % 2;
    QVERIFY(!view.cell_rect(other[0], other[1], other[2]).isValid());
    QTest::mouseMove(&view, view.cell_rect(cell[0], cell[1], cell[2]).center());
    QCOMPARE(view.status_text(), status);
}

void TestGridSliceView::click_delivers_a_pick_to_the_tool_data() {
    QTest::addColumn<int>("axis");
    QTest::addColumn<QList<int>>("cell");
    QTest::addColumn<bool>("rotated");
    QTest::newRow("K slice") << 2 << QList<int>{3, 2, 0} << false;
    QTest::newRow("J slice") << 1 << QList<int>{1, 0, 1} << false;
    QTest::newRow("K slice, rotated map") << 2 << QList<int>{3, 0, 0} << true;
    QTest::newRow("I slice, rotated map") << 0 << QList<int>{2, 2, 1} << true;
}

void TestGridSliceView::click_delivers_a_pick_to_the_tool() {
    QFETCH(int, axis);
    QFETCH(QList<int>, cell);
    QFETCH(bool, rotated);
    SGrid* g = make_grid();
    if (rotated) g->set_map_info(rotated_to_north());
    GridSliceView view;
    view.resize(520, 360);
    view.set_grid("g");
    view.set_axis(axis);
    view.set_index(cell[axis]);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPoint where = view.cell_rect(cell[0], cell[1], cell[2]).center();
    // Without a tool a click picks nothing.
    QTest::mouseClick(&view, Qt::LeftButton, {}, where);
    QVERIFY(GraphicLib::instance()->selection().empty());

    RecordingTool tool;
    GraphicLib::instance()->set_tool(&tool);
    QTest::mouseClick(&view, Qt::LeftButton, {}, where);
    GraphicLib::instance()->reset_tool();
    QCOMPARE(int(tool.picks.size()), 1);
    QCOMPARE(int(tool.picks[0].size()), 1);
    const PickTarget* target = tool.picks[0][0].object_pick_target();
    QVERIFY(target);
    auto* info = dynamic_cast<SGridPickInfo*>(target->info.get());
    QVERIFY(info);
    QCOMPARE(info->grid(), g);
    QCOMPARE(info->linear_index(), long(g->cell_index(cell[0], cell[1], cell[2])));
    const Point3 centre = g->geometry().cell_center(cell[0], cell[1], cell[2]);
    QCOMPARE(target->point.x, centre.x);
    QCOMPARE(target->point.z, centre.z);
}

void TestGridSliceView::follows_grid_changes_and_deletion() {
    SGrid* g = make_grid();
    GridSliceView view;
    view.resize(520, 360);
    view.set_grid("g");
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    g->add_property("NTG", "continuous");
    g->changed();
    view.set_property("NTG");
    QTest::mouseMove(&view, view.cell_rect(0, 0, 0).center());
    QVERIFY(view.status_text().contains("NTG"));
    DarezerLib::instance()->remove("g");
    QVERIFY(!view.grid());
    QVERIFY(!view.cell_rect(0, 0, 0).isValid());
    view.grab();  // paints "No grid" without touching the deleted grid
    view.set_grid("nosuch");
    QVERIFY(!view.grid());
}

// Cells beyond I 2 are thrown down by one layer: in a section along I the right block starts a
// layer lower, its top layer beside the left block's base layer, and nothing above it.
void TestGridSliceView::a_fault_offsets_the_section() {
    SGrid* g = SGridBuilder(4, 1, 2).cell_size(100, 100, 10).fault(0, 2, 10).add("g");
    GridProperty* poro = g->add_property("PORO", "porosity");
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i) poro->values()[g->cell_index(i, 0, k)] = float(i + 10 * k);
    GridSliceView view;
    show_slice(view, "g", 1, 0);
    view.set_property("PORO");
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect left_top = view.cell_rect(1, 0, 0), left_base = view.cell_rect(1, 0, 1);
    const QRect right_top = view.cell_rect(2, 0, 0);
    QVERIFY(std::abs(right_top.top() - left_base.top()) <= 1);
    QVERIFY(std::abs(right_top.bottom() - left_base.bottom()) <= 1);
    const QImage image = view.grab().toImage();
    // Beside the left block's top layer, right of the fault: no cell, the plot's background.
    const QPoint above_right(right_top.left() + right_top.width() / 4, left_top.center().y());
    QCOMPARE(image.pixelColor(above_right), view.palette().base().color());
    QVERIFY(image.pixelColor(left_top.center()) != view.palette().base().color());
    // The fault is drawn as a line between the blocks.
    const QColor on_fault = image.pixelColor(QPoint(left_base.right(), left_base.center().y()));
    QVERIFY2(on_fault.lightness() < 60, qPrintable(on_fault.name()));
    // In the map of the top layer the fault is a line between I 2 and I 3.
    view.set_axis(2);
    view.set_index(0);
    const QImage map = view.grab().toImage();
    const QRect west = view.cell_rect(1, 0, 0);
    QVERIFY(map.pixelColor(QPoint(west.right(), west.center().y())).lightness() < 60);
    QVERIFY(map.pixelColor(QPoint(west.left(), west.center().y())).lightness() >= 60);
}

void TestGridSliceView::map_is_north_up_in_map_units() {
    SGrid* g = make_grid();
    g->set_map_info(rotated_to_north());
    GridSliceView view;
    QVERIFY(show_poro_slice(view));
    // Grid x points north: higher I is higher up; grid y points west: higher J is further left.
    QVERIFY(view.cell_rect(3, 1, 0).center().y() < view.cell_rect(0, 1, 0).center().y());
    QVERIFY(view.cell_rect(1, 2, 0).center().x() < view.cell_rect(1, 0, 0).center().x());
    // Square cells stay square on a map.
    const QRect cell = view.cell_rect(1, 1, 0);
    QVERIFY2(std::abs(cell.width() - cell.height()) <= 2,
             qPrintable(QString("%1 x %2").arg(cell.width()).arg(cell.height())));
    const QImage image = view.grab().toImage();
    const Colormap& map = g->find_property("PORO")->style()->colormap();
    QCOMPARE(image.pixelColor(view.cell_rect(0, 1, 0).center()), map_colour(map, 0));
    QCOMPARE(view.x_title(), QString("X (ft)"));
    QCOMPARE(view.y_title(), QString("Y (ft)"));
    // Sections measure along the slice and in depth in the grid's own unit.
    view.set_axis(0);
    QCOMPARE(view.x_title(), QString("Distance along J (m)"));
    QVERIFY2(view.y_title().startsWith("Depth (m), vertical x "), qPrintable(view.y_title()));
    g->set_map_info({});
    g->changed();
    QCOMPARE(view.x_title(), QString("Distance along J"));
}

// The status line names the cell under the mouse after every change of what is shown, not only
// after the mouse moved.
void TestGridSliceView::hover_text_follows_what_is_shown() {
    SGrid* g = make_grid();
    GridProperty* ntg = g->add_property("NTG", "continuous");
    std::fill(ntg->values().begin(), ntg->values().end(), 0.5f);
    SGrid* h = SGridBuilder(4, 3, 2).cell_size(100, 100, 10).add("h");
    GridProperty* poro = h->add_property("PORO", "porosity");
    std::fill(poro->values().begin(), poro->values().end(), 7.0f);
    GridSliceView view;
    QVERIFY(show_poro_slice(view));
    QTest::mouseMove(&view, view.cell_rect(2, 1, 0).center());
    QCOMPARE(view.status_text(), QString("I 3  J 2  K 1  PORO 2"));
    view.set_index(1);
    QCOMPARE(view.status_text(), QString("I 3  J 2  K 2  PORO 12"));
    view.set_property("NTG");
    QCOMPARE(view.status_text(), QString("I 3  J 2  K 2  NTG 0.5"));
    // The slice across I keeps its index: cell 2.
    view.set_axis(0);
    QVERIFY2(view.status_text().startsWith("I 2  "), qPrintable(view.status_text()));
    view.set_grid("h");
    QVERIFY2(view.status_text().endsWith("PORO 7"), qPrintable(view.status_text()));
    view.set_grid("nosuch");
    QCOMPARE(view.status_text(), QString());
}

void TestGridSliceView::wheel_zooms_and_dragging_pans() {
    make_grid();
    GridSliceView view;
    QVERIFY(show_poro_slice(view));
    const QRect before = view.cell_rect(1, 1, 0);
    const QPoint at = before.center() + QPoint(5, 3);
    QWheelEvent wheel(at, view.mapToGlobal(at), {}, QPoint(0, 240), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    const QRect zoomed = view.cell_rect(1, 1, 0);
    QVERIFY(zoomed.width() > before.width() * 1.3);
    QVERIFY(zoomed.contains(at));
    QCOMPARE(view.status_text(), QString("I 2  J 2  K 1  PORO 1"));
    // A drag moves the picture with the mouse and picks nothing.
    RecordingTool tool;
    GraphicLib::instance()->set_tool(&tool);
    send_drag(view, at, at + QPoint(40, 25));
    GraphicLib::instance()->reset_tool();
    QVERIFY(tool.picks.empty());
    const QRect panned = view.cell_rect(1, 1, 0);
    QVERIFY(std::abs(panned.left() - zoomed.left() - 40) <= 1);
    QVERIFY(std::abs(panned.top() - zoomed.top() - 25) <= 1);
}

void TestGridSliceView::real_models_show_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("axis");
    for (const auto& [name, file] : {std::pair<const char*, const char*>{"sample", ""},
                                     {"spe9", "spe9/SPE9_CP.DATA"},
                                     {"emerald", "emerald/emerald_small.grdecl"}})
        for (int axis = 0; axis < 3; ++axis)
            QTest::addRow("%s %s", name,
                          axis == 2   ? "K map"
                          : axis == 0 ? "I section"
                                      : "J section")
                << QString(file) << axis;
}

// The public models fill a good part of the picture in every slice; with DURVEX_VIEW_IMAGES set
// the pictures are kept there to be looked at.
void TestGridSliceView::real_models_show() {
    QFETCH(QString, file);
    QFETCH(int, axis);
    std::string grid;
    if (file.isEmpty()) {
        grid = OrvaneApp::build_sample_model()->name();
    } else {
        const QString path = qEnvironmentVariable("DURVEX_SHARED_DATA") + "/" + file;
        if (!QFile::exists(path)) QSKIP("the public decks are not here");
        grid = OrvaneApp::ModelFileOpener::open(path).toStdString();
        QVERIFY(!grid.empty());
    }
    const SGrid* g = DarezerLib::instance()->find_sgrid(grid);
    GridSliceView view;
    view.resize(900, 600);
    view.set_grid(grid);
    view.set_axis(axis);
    view.set_index(g->cells(axis) / 2);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.grab().toImage();
    const QString images = qEnvironmentVariable("DURVEX_VIEW_IMAGES");
    if (!images.isEmpty() && QDir().mkpath(images))
        image.save(images + "/slice " + QTest::currentDataTag() + ".png");
    const QColor window = view.palette().window().color(), base = view.palette().base().color();
    size_t drawn = 0;
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == window || c == base || c.lightness() < 60) continue;
            ++drawn;
            seen.insert(c.rgb());
        }
    QVERIFY2(drawn > size_t(image.width() * image.height() / 8),
             qPrintable(QString::number(drawn)));
    QVERIFY2(seen.size() > 3, qPrintable(QString::number(seen.size())));
}
