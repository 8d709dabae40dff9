#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace Durvex {

// The numbers behind a chart: one header line and one row per point, as text cells.
struct ChartTable {
    QStringList header;
    QList<QStringList> rows;
};

// Writes a chart (any widget, usually a QChartView) as a PNG or SVG picture and its numbers as
// a tab-separated file with a header line. Each file is written beside its final name and
// renamed into place, so a failed export leaves an existing file as it was. A failure is
// reported at error level in the host message window and returns false.
class OQChartExport {
  public:
    // `scale` pixels of the picture for each pixel of the chart on screen.
    static bool writePng(QWidget* chart, const QString& path, double scale = 2.0);
    static bool writeSvg(QWidget* chart, const QString& path, const QString& title);
    static bool writeTable(const ChartTable& table, const QString& path);

    // A number as written into a table: shortest round-trip text, empty when not finite.
    static QString number(double value);
};

}  // namespace Durvex
