/*
 * Checks the export of a chart to PNG, SVG and tab-separated text, first through the writers in
 * OQChartExport, then through the buttons of OQChartExportBar. A test writes into its own
 * QTemporaryDir and reads the result back, so the file's content is judged and not only the
 * returned bool. The host is reset before and after each data row, because the tests look at the
 * messages collected there. Slots ending in _data supply the rows that Qt Test feeds to the slot
 * with the same name.
 */
#include "TestChartExport.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

#include "HostFixture.h"
#include "OQChartExport.h"
#include "OQChartExportBar.h"
#include "ScriptedAnswerer.h"

using namespace Durvex;
using namespace Durvex::Test;

namespace {

// A file that cannot be opened reads as empty, so a missing export fails the caller's comparison
// instead of stopping the run.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A chart with one red line from (0,0) to (1,1), 400 x 300.
QChartView* make_view() {
    // The chart takes ownership of the series and the view that of the chart, so deleting the
    // returned view frees all three.
    auto* series = new QLineSeries;
    series->append(0, 0);
    series->append(1, 1);
    series->setPen(QPen(Qt::red, 3));
    auto* chart = new QChart;
    chart->addSeries(series);
    // The axes are made from the series already in the chart, so this has to follow addSeries.
    chart->createDefaultAxes();
    chart->legend()->hide();
    auto* view = new QChartView(chart);
    // The view is never shown, so its size is fixed here. The pixel sizes expected by the tests
    // are multiples of this 400 x 300.
    view->resize(400, 300);
    return view;
}

// One matching pixel is enough. The limits are looser than pure red because antialiasing blends
// the line's edge with the background.
bool has_red(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
        }
    return false;
}

}  // namespace

void TestChartExport::init() {
    reset_host();
}

void TestChartExport::cleanup() {
    reset_host();
}

void TestChartExport::picturesOfAChart_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("scale");  // 0: the default
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("png") << "png" << 0.0 << QSize(800, 600);
    QTest::newRow("png 1x") << "png" << 1.0 << QSize(400, 300);
    QTest::newRow("png 3x") << "png" << 3.0 << QSize(1200, 900);
    QTest::newRow("svg") << "svg" << 0.0 << QSize(400, 300);
}

// Both pictures hold the chart with its line drawn: the PNG at its resolution (twice the view's
// pixels by default, drawn afresh at that size), the SVG at the view's size.
void TestChartExport::picturesOfAChart() {
    QFETCH(QString, format);
    QFETCH(double, scale);
    QFETCH(QSize, pixels);
    std::unique_ptr<QChartView> view(make_view());
    QTemporaryDir dir;
    const QString path = dir.filePath("chart." + format);
    // The row with scale 0 calls writePng without a scale, so the default argument itself is
    // tested. The 0 is never passed on.
    const bool written = format == "svg" ? OQChartExport::writeSvg(view.get(), path, "My chart")
                         : scale > 0     ? OQChartExport::writePng(view.get(), path, scale)
                                         : OQChartExport::writePng(view.get(), path);
    QVERIFY2(written, message_dump().c_str());
    QVERIFY(messages_at(Orvane::MessageLevel::Error).empty());
    QImage image;
    if (format == "png") {
        QVERIFY(image.load(path, "PNG"));
        // Shown at the view's size where the viewer honours the resolution.
        const double dpi = image.dotsPerMeterX() * 0.0254;
        // The dots per inch stored in the file must grow with the pixels. In the 3x row 1200 / 400
        // = 3, so a view at 96 dpi needs a file at 288. The tolerance absorbs the rounding to
        // whole dots per metre in the image.
        QVERIFY2(std::fabs(dpi / view->logicalDpiX() - pixels.width() / 400.0) < 0.01,
                 qPrintable(QString::number(dpi)));
    } else {
        const QByteArray svg = read(path);
        QVERIFY(svg.contains("<title>My chart</title>"));
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 400, 300));
        // The SVG is rendered at the view's size, so the size and colour checks below serve both
        // formats.
        image = QImage(400, 300, QImage::Format_ARGB32);
        // A new QImage has uninitialised pixels; without the fill, has_red could find red that was
        // never drawn.
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
    }
    QCOMPARE(image.size(), pixels);
    QVERIFY(has_red(image));
}

void TestChartExport::tableHasHeaderAndKeepsColumns() {
    ChartTable table;
    table.header = {"Layer", "Value"};
    // The three rows cover a plain number, NaN, which becomes an empty cell with its tab kept, and
    // a tab inside a cell, which becomes a space so that it cannot add a column.
    table.rows = {{"1", OQChartExport::number(0.1)},
                  {"2", OQChartExport::number(std::numeric_limits<double>::quiet_NaN())},
                  {"a\tb", OQChartExport::number(1e-300)}};
    QTemporaryDir dir;
    const QString path = dir.filePath("numbers.txt");
    // The file already there is longer than the table. If it were overwritten without being cut,
    // its tail would remain and the exact comparison below would fail.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old content that is longer than the table itself, to be replaced\n");
    old.close();
    QVERIFY(OQChartExport::writeTable(table, path));
    QCOMPARE(read(path), QByteArray("Layer\tValue\n1\t0.1\n2\t\na b\t1e-300\n"));
}

void TestChartExport::failedWriteKeepsTheOldFile_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("folder");  // the target is a folder, else its folder is missing
    for (const char* format : {"png", "svg", "txt"}) {
        QTest::newRow(qPrintable(QString(format) + " missing folder")) << format << false;
        QTest::newRow(qPrintable(QString(format) + " onto a folder")) << format << true;
    }
}

// A file that cannot be written is reported with its name, and what stood there stays.
void TestChartExport::failedWriteKeepsTheOldFile() {
    QFETCH(QString, format);
    QFETCH(bool, folder);
    QTemporaryDir dir;
    // The folder "no" is never created, so in that case the target's parent is missing.
    const QString path = folder ? dir.filePath("out." + format) : dir.filePath("no/out." + format);
    if (folder) {
        QVERIFY(QDir(dir.path()).mkdir("out." + format));
        // A file inside the target folder makes any attempt to remove or replace that folder
        // visible at the end.
        QFile inside(path + "/keep");
        QVERIFY(inside.open(QIODevice::WriteOnly));
    }
    std::unique_ptr<QChartView> view(make_view());
    // Starting from true makes a format that matches none of the branches fail the check below.
    bool written = true;
    if (format == "png") written = OQChartExport::writePng(view.get(), path);
    if (format == "svg") written = OQChartExport::writeSvg(view.get(), path, "t");
    if (format == "txt") written = OQChartExport::writeTable({{"a"}, {{"1"}}}, path);
    QVERIFY(!written);
    const auto errors = messages_at(Orvane::MessageLevel::Error);
    QCOMPARE(errors.size(), size_t(1));
    QVERIFY2(errors[0].find(path.toStdString()) != std::string::npos, errors[0].c_str());
    if (folder) QVERIFY(QFile::exists(path + "/keep"));
    // The 1 is the target folder itself. The 0 also shows that the missing parent folder was not
    // created by the failed write.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
             folder ? 1 : 0);  // no temporary left behind
}

void TestChartExport::barAsksForAFileWithTheProposedName_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("extension");
    QTest::newRow("png") << 0 << "png";
    QTest::newRow("svg") << 1 << "svg";
    QTest::newRow("numbers") << 2 << "txt";
}

// Each button proposes base name + extension; a cancelled dialog writes nothing, an answer
// writes the file, and the numbers are taken when saving.
void TestChartExport::barAsksForAFileWithTheProposedName() {
    QFETCH(int, button);
    QFETCH(QString, extension);
    std::unique_ptr<QChartView> view(make_view());
    int value = 1;
    // The callback holds a reference to value, which is declared before the bar and so outlives
    // it; the same goes for the view.
    OQChartExportBar bar(view.get(), "lorenz_g", [&value] {
        return ChartTable{{"x"}, {{QString::number(value)}}};
    });
    // The order matches the button column of the data rows.
    QPushButton* buttons[] = {bar.pngButton(), bar.svgButton(), bar.tableButton()};
    QTemporaryDir dir;
    const QString path = dir.filePath("out." + extension);
    ScriptedAnswerer answerer;
    // One answer is used per click: the first click must leave no file, the second writes to the
    // path.
    answerer.file_answers = {"", path.toStdString()};
    QTest::mouseClick(buttons[button], Qt::LeftButton);
    QVERIFY(!QFile::exists(path));
    // Changed between the clicks, so the text "x\n7\n" can only come from a callback run at the
    // second save. Numbers taken when the bar was built would give 1.
    value = 7;
    QTest::mouseClick(buttons[button], Qt::LeftButton);
    // Two requests are expected, since the cancelled click must have proposed the name as well.
    QCOMPARE(answerer.file_requests,
             std::vector<std::string>(2, ("lorenz_g." + extension).toStdString()));
    QVERIFY2(QFile::exists(path), message_dump().c_str());
    if (extension == "txt") QCOMPARE(read(path), QByteArray("x\n7\n"));
    // The bar's PNG at the resolution chosen beside its button, 2x until changed.
    if (extension == "png") {
        QCOMPARE(bar.pngScale()->currentText(), QString("2x"));
        QCOMPARE(QImage(path).size(), QSize(800, 600));
        bar.pngScale()->setCurrentIndex(bar.pngScale()->findText("1x"));
        // The same path is used again, so the smaller size also shows that the earlier 800 x 600
        // picture was replaced.
        answerer.file_answers = {path.toStdString()};
        QTest::mouseClick(buttons[button], Qt::LeftButton);
        QCOMPARE(QImage(path).size(), QSize(400, 300));
    }
    if (extension == "svg") QVERIFY(QSvgRenderer(path).isValid());
}
