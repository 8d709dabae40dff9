#include "TestGridView3D.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <cmath>
#include <set>

#include "CameraLib.h"
#include "DarezerLib.h"
#include "GraphicLib.h"
#include "GridCanvas3D.h"
#include "GridVerbs.h"
#include "GridView3D.h"
#include "ModelFileOpener.h"
#include "OrbitCamera.h"
#include "SGrid.h"
#include "SGridBuilder.h"
#include "SGridPickInfo.h"
#include "SampleModel.h"
#include "Style.h"
#include "Tool.h"

using OrvaneApp::GridCanvas3D;
using OrvaneApp::GridView3D;

using namespace Orvane;

namespace {

// Keeps what the view delivered.
class RecordingTool : public Tool {
  public:
    void picked() override { picks.push_back(GraphicLib::instance()->selection()); }
    std::vector<std::vector<PickedItem>> picks;
};

// 4 x 3 x 2 cells of 100 x 100 x 10 m from 1000 m down, units "Upper" and "Lower" of one layer
// each; PORO = i + 10 k, so the top layer runs 0..3 along I and the whole range is 0..13.
SGrid* make_grid(const std::string& name = "g", int fault_line = 0) {
    SGridBuilder b(4, 3, 2);
    b.unit("Upper", 1).unit("Lower", 1);
    if (fault_line > 0) b.fault(0, fault_line, 30);
    SGrid* g = b.add(name);
    GridProperty* poro = g->add_property("PORO", "porosity");
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i) poro->values()[g->cell_index(i, j, k)] = float(i + 10 * k);
    return g;
}

bool show(GridView3D& view, const std::string& grid) {
    view.resize(760, 620);
    view.set_grid(grid);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

// The colour map entry a value takes on a linear scale from lo to hi, worked out here.
QColor scale_colour(const SGrid& g, double v, double lo, double hi) {
    const Colormap& map = g.find_property("PORO")->style()->colormap();
    const int n = map.number_of_colors();
    const int index = std::clamp(int(std::floor((v - lo) * n / (hi - lo))), 0, n - 1);
    ColorRGB c;
    map.color(index, c);
    return QColor::fromRgbF(c.r, c.g, c.b);
}

bool near(const QColor& a, const QColor& b, int slack = 2) {
    return std::abs(a.red() - b.red()) <= slack && std::abs(a.green() - b.green()) <= slack &&
           std::abs(a.blue() - b.blue()) <= slack;
}

QString rgb(const QColor& c) {
    return QString("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The pixel where a point of the grid (x, y, depth) shows.
QColor pixel(GridCanvas3D* canvas, const QImage& image, double x, double y, double depth) {
    const QPointF p = canvas->screen_point({x, y, depth});
    return image.pixelColor(p.toPoint());
}

// Whether a pixel within `reach` of the point is close to the colour.
bool colour_near(const QImage& image, QPoint p, const QColor& colour, int reach, int slack) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (near(image.pixelColor(p + QPoint(dx, dy)), colour, slack)) return true;
    return false;
}

// Row of the first pixel from the top of column x that is not background.
int first_drawn_row(const QImage& image, int x) {
    for (int y = 0; y < image.height(); ++y)
        if (!near(image.pixelColor(x, y), GridCanvas3D::background(), 1)) return y;
    return -1;
}

}  // namespace

void TestGridView3D::initTestCase() {
    register_grid_verbs();
}

void TestGridView3D::init() {
    DarezerLib::instance()->clear();
    GraphicLib::instance()->reset_tool();
    GraphicLib::instance()->set_selection({});
}

void TestGridView3D::cell_shows_its_scale_colour_data() {
    QTest::addColumn<QString>("high_clip");
    QTest::addColumn<int>("i");
    QTest::addColumn<double>("high");
    QTest::newRow("lowest value") << QString() << 0 << 13.0;
    QTest::newRow("inside the range") << QString() << 2 << 13.0;
    QTest::newRow("clipped range") << "6" << 2 << 6.0;
    QTest::newRow("beyond the clip") << "2" << 3 << 2.0;
}

void TestGridView3D::cell_shows_its_scale_colour() {
    QFETCH(QString, high_clip);
    QFETCH(int, i);
    QFETCH(double, high);
    SGrid* g = make_grid();
    if (!high_clip.isEmpty())
        g->find_property("PORO")->style()->set_attribute("high_clip", high_clip.toStdString());
    GridView3D view;
    QVERIFY(show(view, "g"));
    view.set_property("PORO");
    view.view_top();
    GridCanvas3D* canvas = view.canvas();
    const QImage image = canvas->grabFramebuffer();
    // A top face square to the line of sight shows the colour unchanged by the light.
    const QColor shown = pixel(canvas, image, i * 100 + 50, 150, 1000);
    const QColor expected = scale_colour(*g, i, 0, high);
    QVERIFY2(near(shown, expected), qPrintable(rgb(shown) + " for " + rgb(expected)));

    // By units: the top layer in the first unit's colour.
    g->sgrid_activity_model()->layers()[0].set_colour("#3366cc");
    view.set_property("Stratigraphic units");
    const QColor unit = pixel(canvas, canvas->grabFramebuffer(), i * 100 + 50, 150, 1000);
    QVERIFY2(near(unit, QColor("#3366cc")), qPrintable(rgb(unit)));
}

void TestGridView3D::fault_offsets_the_picture() {
    // Seen from the south, exaggerated, the top of the cells beyond the fault lies lower: the
    // picture's upper edge is where the near or the far edge of the top shows, whichever is
    // higher on the screen.
    for (int faulted = 0; faulted < 2; ++faulted) {
        DarezerLib::instance()->clear();
        make_grid("g", faulted ? 2 : 0);
        GridView3D view;
        QVERIFY(show(view, "g"));
        view.set_exaggeration(4);
        view.view_from_south();
        GridCanvas3D* canvas = view.canvas();
        const QImage image = canvas->grabFramebuffer();
        int rows[2];
        for (int side = 0; side < 2; ++side) {
            const double x = side ? 350 : 50, top = side && faulted ? 1030 : 1000;
            const int column = int(canvas->screen_point({x, 0, top}).x());
            const double expected = std::min(canvas->screen_point({x, 0, top}).y(),
                                             canvas->screen_point({x, 300, top}).y());
            rows[side] = first_drawn_row(image, column);
            QVERIFY2(std::abs(rows[side] - expected) <= 2,
                     qPrintable(QString("%1 for %2").arg(rows[side]).arg(expected)));
        }
        if (faulted)
            QVERIFY2(rows[1] - rows[0] > 20, qPrintable(QString::number(rows[1] - rows[0])));
        else
            QVERIFY(std::abs(rows[1] - rows[0]) <= 1);
    }
}

void TestGridView3D::range_hides_the_other_cells_data() {
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("shown_i");  // a cell of the top layer shown, or of K 2 when K is cut
    QTest::addColumn<int>("hidden_i");
    QTest::addColumn<int>("hidden_j");
    QTest::newRow("I 1..2") << 0 << 0 << 1 << 1 << 3 << 1;
    QTest::newRow("I 3..4") << 0 << 2 << 3 << 3 << 0 << 1;
    QTest::newRow("J 2..3") << 1 << 1 << 2 << 2 << 2 << 0;
    QTest::newRow("K 2..2") << 2 << 1 << 1 << 2 << -1 << -1;
}

void TestGridView3D::range_hides_the_other_cells() {
    QFETCH(int, axis);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, shown_i);
    QFETCH(int, hidden_i);
    QFETCH(int, hidden_j);
    SGrid* g = make_grid();
    GridView3D view;
    QVERIFY(show(view, "g"));
    view.set_property("PORO");
    view.view_top();
    view.set_range(axis, from, to);
    GridCanvas3D* canvas = view.canvas();
    const QImage image = canvas->grabFramebuffer();
    const int k = axis == 2 ? from : 0;
    const QColor shown = pixel(canvas, image, shown_i * 100 + 50, 150, 1000 + 10 * k);
    const QColor expected = scale_colour(*g, shown_i + 10 * k, 0, 13);
    QVERIFY2(near(shown, expected), qPrintable(rgb(shown) + " for " + rgb(expected)));
    if (hidden_i >= 0) {
        const QColor hidden = pixel(canvas, image, hidden_i * 100 + 50, hidden_j * 100 + 50, 1000);
        QVERIFY2(near(hidden, GridCanvas3D::background(), 1), qPrintable(rgb(hidden)));
    }
}

void TestGridView3D::inactive_cells_hidden_or_as_wire_frame() {
    SGrid* g = make_grid();
    std::vector<unsigned char> actnum(g->cell_count(), 1);
    actnum[g->cell_index(1, 1, 0)] = 0;
    g->set_actnum(actnum);
    GridView3D view;
    QVERIFY(show(view, "g"));
    view.set_property("PORO");
    view.view_top();
    GridCanvas3D* canvas = view.canvas();
    const QPoint edge = canvas->screen_point({150, 100, 1000}).toPoint();
    for (bool wire : {false, true}) {
        view.set_inactive_wire(wire);
        const QImage image = canvas->grabFramebuffer();
        // Through the hole, the cell below.
        const QColor below = pixel(canvas, image, 150, 150, 1010);
        QVERIFY2(near(below, scale_colour(*g, 11, 0, 13)), qPrintable(rgb(below)));
        QCOMPARE(colour_near(image, edge, QColor(90, 90, 90), 2, 3), wire);
    }
}

void TestGridView3D::map_axes_turn_the_picture() {
    // The grid's x axis points north: the cells of the highest I lie at the top of the picture.
    SGrid* g = make_grid();
    GridMapInfo info;
    info.map_axes = {0, 2000, 1000, 2000, 1000, 2500};
    g->set_map_info(info);
    GridView3D view;
    QVERIFY(show(view, "g"));
    view.set_property("PORO");
    view.view_top();
    const QImage image = view.canvas()->grabFramebuffer();
    const int x = image.width() / 2, y = first_drawn_row(image, x);
    QVERIFY(y > 0);
    const QColor top = image.pixelColor(x, y + 10);
    QVERIFY2(near(top, scale_colour(*g, 3, 0, 13)), qPrintable(rgb(top)));
    // Grid point (350, 150) lies at map (1000 - 150, 2000 + 350), north of the centre (850, 2200).
    const QPointF p = view.canvas()->screen_point({350, 150, 1000});
    QVERIFY(std::abs(p.x() - x) < 2);
    QVERIFY(p.y() < image.height() / 2 - 100);
}

void TestGridView3D::painted_sections_show() {
    SGrid* g = make_grid();
    GridView3D view;
    QVERIFY(show(view, "g"));
    view.set_property("PORO");
    view.view_top();
    GridCanvas3D* canvas = view.canvas();
    // I cell 3 marked, as the merge dialog paints a group, then the views are asked to redraw.
    g->style()->set_attribute("*sections", "1 1 1 2");
    CameraLib::instance()->update_all_cameras();
    const QImage image = canvas->grabFramebuffer();
    const QColor plain = scale_colour(*g, 2, 0, 13);
    const QColor marked((plain.red() + 255) / 2, plain.green() / 2, (plain.blue() + 255) / 2);
    QVERIFY2(near(pixel(canvas, image, 250, 150, 1000), marked, 3),
             qPrintable(rgb(pixel(canvas, image, 250, 150, 1000))));
    QVERIFY(near(pixel(canvas, image, 150, 150, 1000), scale_colour(*g, 1, 0, 13)));
}

void TestGridView3D::pick_returns_the_cell_under_the_mouse_data() {
    QTest::addColumn<QString>("view_name");
    QTest::addColumn<double>("exaggeration");
    QTest::addColumn<double>("x");  // the point clicked, in grid coordinates
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("depth");
    QTest::addColumn<int>("cell");  // -1: none
    QTest::addColumn<QString>("status");
    QTest::newRow("top") << "top" << 1.0 << 250.0 << 150.0 << 1000.0 << 2 + 4 * 1
                         << "I 3  J 2  K 1  PORO 2  unit Upper";
    QTest::newRow("from the south, exaggerated") << "south" << 5.0 << 350.0 << 0.0 << 1015.0
                                                 << 3 + 12 << "I 4  J 1  K 2  PORO 13  unit Lower";
    QTest::newRow("oblique") << "reset" << 2.0 << 50.0 << 250.0 << 1000.0 << 0 + 4 * 2
                             << "I 1  J 3  K 1  PORO 0  unit Upper";
    QTest::newRow("beside the grid") << "top" << 1.0 << 600.0 << 150.0 << 1000.0 << -1 << "";
}

void TestGridView3D::pick_returns_the_cell_under_the_mouse() {
    QFETCH(QString, view_name);
    QFETCH(double, exaggeration);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, depth);
    QFETCH(int, cell);
    QFETCH(QString, status);
    SGrid* g = make_grid();
    GridView3D view;
    QVERIFY(show(view, "g"));
    view.set_property("PORO");
    view.set_exaggeration(exaggeration);
    if (view_name == "top") view.view_top();
    if (view_name == "south") view.view_from_south();
    GridCanvas3D* canvas = view.canvas();
    canvas->grabFramebuffer();
    RecordingTool tool;
    GraphicLib::instance()->set_tool(&tool);
    const QPoint at = canvas->screen_point({x, y, depth}).toPoint();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    QCOMPARE(view.status_text(), status);
    if (cell < 0) {
        QVERIFY(tool.picks.empty());
        return;
    }
    QCOMPARE(tool.picks.size(), size_t(1));
    const auto* info =
        dynamic_cast<const SGridPickInfo*>(tool.picks[0][0].object_pick_target()->info.get());
    QVERIFY(info);
    QCOMPARE(info->grid(), g);
    QCOMPARE(info->linear_index(), long(cell));
    // Without a tool a click only tells; a drag turns the camera and picks nothing.
    GraphicLib::instance()->reset_tool();
    const float yaw = view.camera()->yaw();
    QTest::mousePress(canvas, Qt::LeftButton, {}, at);
    QTest::mouseMove(canvas, at + QPoint(40, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at + QPoint(40, 0));
    QVERIFY(view.camera()->yaw() != yaw);
    QCOMPARE(tool.picks.size(), size_t(1));
}

void TestGridView3D::second_grid_beside_or_over() {
    SGrid* fine = make_grid("fine");
    // One column of 400 x 150 m cells: its edge at y = 150 runs across the middle of fine cells.
    SGrid* coarse = SGridBuilder(1, 2, 1).cell_size(400, 150, 20).add("coarse");
    GridProperty* poro = coarse->add_property("PORO", "porosity");
    poro->values() = {0, 13};
    GridView3D view;
    QVERIFY(show(view, "fine"));
    view.set_property("PORO");
    view.view_top();
    GridCanvas3D* canvas = view.canvas();
    const QPoint edge = canvas->screen_point({250, 150, 1000}).toPoint();
    QVERIFY(!colour_near(canvas->grabFramebuffer(), edge, QColor(20, 20, 20), 2, 40));

    view.set_compare("coarse", GridView3D::Compare::Over);
    QVERIFY(colour_near(canvas->grabFramebuffer(), edge, QColor(20, 20, 20), 2, 40));
    QVERIFY(!view.second_canvas()->isVisible());

    view.set_compare("coarse", GridView3D::Compare::Beside);
    GridCanvas3D* second = view.second_canvas();
    QVERIFY(second->isVisible());
    QVERIFY(!colour_near(canvas->grabFramebuffer(), edge, QColor(20, 20, 20), 2, 40));
    // The coarse grid beside, on the same scale, seen by the same camera.
    QImage image = second->grabFramebuffer();
    QVERIFY(near(pixel(second, image, 200, 75, 1000), scale_colour(*fine, 0, 0, 13)));
    QVERIFY(near(pixel(second, image, 200, 225, 1000), scale_colour(*fine, 13, 0, 13)));
    const QPointF before = second->screen_point({0, 0, 1000});
    view.view_from_south();
    QVERIFY(second->screen_point({0, 0, 1000}) != before);
    // A click in the second view names the cell of that grid.
    second->grabFramebuffer();
    QTest::mouseClick(second, Qt::LeftButton, {}, second->screen_point({200, 0, 1010}).toPoint());
    QCOMPARE(view.status_text(), QString("coarse  I 1  J 1  K 1  PORO 0"));
}

void TestGridView3D::real_models_show_data() {
    QTest::addColumn<QString>("file");  // under the shared data; empty for the sample model
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("exaggeration");
    // SPE9's porosity is one value per layer: a handful of colours, shaded by face.
    QTest::addColumn<int>("colours");  // fewer distinct colours than this is a fault
    QTest::newRow("sample") << QString() << "PORO" << 5.0 << 50;
    QTest::newRow("spe9") << "spe9/SPE9_CP.DATA"
                          << "PORO" << 5.0 << 8;
    QTest::newRow("emerald") << "emerald/emerald_small.grdecl"
                             << "PORO" << 4.0 << 50;
}

void TestGridView3D::real_models_show() {
    QFETCH(QString, file);
    QFETCH(QString, property);
    QFETCH(double, exaggeration);
    QFETCH(int, colours);
    QString grid;
    if (file.isEmpty()) {
        grid = QString::fromStdString(OrvaneApp::build_sample_model()->name());
    } else {
        const QString path = qEnvironmentVariable("DURVEX_SHARED_DATA") + "/" + file;
        if (!QFile::exists(path)) QSKIP("the public decks are not here");
        grid = OrvaneApp::ModelFileOpener::open(path);
        QVERIFY(!grid.isEmpty());
    }
    GridView3D view;
    QVERIFY(show(view, grid.toStdString()));
    view.set_property(property.toStdString());
    view.set_exaggeration(exaggeration);
    const QImage image = view.canvas()->grabFramebuffer();
    const QString images = qEnvironmentVariable("DURVEX_VIEW_IMAGES");
    if (!images.isEmpty() && QDir().mkpath(images))
        view.grab().save(images + "/" + QTest::currentDataTag() + ".png");
    // A good part of the picture is the model, in many colours.
    size_t drawn = 0;
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!near(image.pixelColor(x, y), GridCanvas3D::background(), 1)) {
                ++drawn;
                seen.insert(image.pixel(x, y));
            }
    QVERIFY2(drawn > size_t(image.width() * image.height() / 20),
             qPrintable(QString::number(drawn)));
    QVERIFY2(seen.size() > size_t(colours), qPrintable(QString::number(seen.size())));
}
