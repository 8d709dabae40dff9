/*
 * Renders a chart widget to PNG or SVG and writes its numbers as tab-separated text. The three
 * writers share one path: check the input, open a QSaveFile, produce the content, then commit.
 * Until commit() succeeds the target is untouched, so every earlier return leaves it alone.
 * Failures go through report_failure, which logs the path with a reason.
 */
#include "OQChartExport.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTextStream>
#include <QWidget>
#include <cmath>

#include "Durvex_gui_init.h"
#include "Logger.h"

namespace Durvex {

namespace {

// Returns false so that a caller can report and leave in one statement.
bool report_failure(const QString& path, const QString& reason) {
    Orvane::Logger::error(QObject::tr("Could not write the file %1: %2\n").toStdString(),
                          path.toStdString(), reason.toStdString());
    return false;
}

// The rename onto the final name happens here, so it can fail even after all the content was
// written.
bool commit(QSaveFile& file, const QString& path) {
    if (!file.commit()) return report_failure(path, file.errorString());
    return true;
}

// Tabs and line ends inside a cell would shift the columns of every later cell.
QString cell_text(QString text) {
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
    return text;
}

void write_line(QTextStream& out, const QStringList& cells) {
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // The tab goes before each cell but the first, so an empty cell keeps its column and no
        // line gains a trailing tab.
        if (i > 0) out << '\t';
        out << cell_text(cells[i]);
    }
    out << '\n';
}

}  // namespace

bool OQChartExport::writePng(QWidget* chart, const QString& path, double scale) {
    if (!chart) return report_failure(path, QObject::tr("there is no chart"));
    // Written as !(scale > 0) so that a NaN scale is rejected too.
    if (chart->width() <= 0 || chart->height() <= 0 || !(scale > 0))
        return report_failure(path, QObject::tr("the chart has no size"));
    // Drawn afresh at the asked resolution, not scaled from the screen's pixels.
    QImage image(chart->size() * scale, QImage::Format_ARGB32_Premultiplied);
    // The image is null when the scaled size rounds down to zero or the memory cannot be had.
    if (image.isNull()) return report_failure(path, QObject::tr("the chart has no size"));
    // The painter now works in the chart's own coordinates: a 400 x 300 chart at scale 2 fills an
    // 800 x 600 image.
    image.setDevicePixelRatio(scale);
    // Viewers that honour the resolution show the picture at the chart's size.
    const int dots_per_metre = int(std::lround(chart->logicalDpiX() * scale / 0.0254));
    // At 96 dpi and scale 2 the value is 192 / 0.0254, rounded to 7559.
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    // A new QImage holds uninitialised pixels, so it is filled before drawing.
    image.fill(chart->palette().window().color());
    {
        // The block ends the painting before the image is encoded.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        chart->render(&painter);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return report_failure(path, file.errorString());
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return report_failure(path, QObject::tr("the image could not be encoded"));
    }
    return commit(file, path);
}

bool OQChartExport::writeSvg(QWidget* chart, const QString& path, const QString& title) {
    if (!chart) return report_failure(path, QObject::tr("there is no chart"));
    if (chart->width() <= 0 || chart->height() <= 0)
        return report_failure(path, QObject::tr("the chart has no size"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return report_failure(path, file.errorString());
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(chart->size());
        svg.setResolution(chart->logicalDpiX());  // so that viewers show it at the chart's size
        svg.setViewBox(QRect(QPoint(0, 0), chart->size()));
        svg.setTitle(title);
        QPainter painter;
        if (!painter.begin(&svg)) {
            file.cancelWriting();
            return report_failure(path, QObject::tr("the picture could not be drawn"));
        }
        chart->render(&painter);
        // Ending the painter makes the generator write the document to the file, which must happen
        // before commit().
        painter.end();
    }
    return commit(file, path);
}

bool OQChartExport::writeTable(const ChartTable& table, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return report_failure(path, file.errorString());
    QTextStream out(&file);
    write_line(out, table.header);
    for (const QStringList& row : table.rows) write_line(out, row);
    // The stream buffers its text, so a write error may show in status() only after the flush.
    out.flush();
    if (out.status() != QTextStream::Ok) {
        file.cancelWriting();
        return report_failure(path, file.errorString());
    }
    return commit(file, path);
}

QString OQChartExport::number(double value) {
    if (!std::isfinite(value)) return {};
    // The shortest form writes 0.1 as "0.1", not with a tail of digits, and reads back as the same
    // double.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace Durvex
