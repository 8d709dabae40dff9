#pragma once
#include <QColor>

#include "OQChartExport.h"

class QTableWidget;
class QWidget;

namespace Durvex {

// The short read-only tables of the Upscaling QC window, and the colours of their differences.
class QcTableView {
  public:
    static const QColor good, fair, poor;

    static QTableWidget* make(QWidget* parent, const char* name);
    // Shows `t`, figures right-aligned, columns as wide as their texts and every row in sight.
    static void fill(QTableWidget* table, const ChartTable& t);
    // Green within 5 %, amber within 20 %, red beyond; invalid (no colour) when not finite.
    static QColor colour(double relative);
};

}  // namespace Durvex
