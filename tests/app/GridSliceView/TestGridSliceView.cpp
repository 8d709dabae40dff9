#include "TestGridSliceView.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include "CameraLib.h"
#include "DarezerLib.h"
#include "GraphicLib.h"
#include "GridSliceView.h"
#include "SGrid.h"
#include "SGridBuilder.h"
#include "SGridPickInfo.h"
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

}  // namespace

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
    QTest::newRow("K slice") << 2 << QList<int>{3, 2, 0};
    QTest::newRow("J slice") << 1 << QList<int>{1, 0, 1};
}

void TestGridSliceView::click_delivers_a_pick_to_the_tool() {
    QFETCH(int, axis);
    QFETCH(QList<int>, cell);
    SGrid* g = make_grid();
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
