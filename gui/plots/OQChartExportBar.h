#pragma once
#include <QString>
#include <QWidget>
#include <functional>

#include "OQChartExport.h"

class QComboBox;
class QPushButton;

namespace Durvex {

// A row of three buttons under a chart: "Save as PNG..." (beside the choice of its resolution,
// 2x by default), "Save as SVG..." and "Save Numbers...". Each asks for a file through the host's
// answerer (the proposed name is the base name with the format's extension) and writes it with
// OQChartExport. The numbers come from the table function at the moment of saving, so they match
// what the chart shows.
class OQChartExportBar : public QWidget {
    Q_OBJECT
  public:
    using TableFunction = std::function<ChartTable()>;

    OQChartExportBar(QWidget* chart, const QString& base_name, TableFunction table,
                     QWidget* parent = nullptr);

    void setBaseName(const QString& base_name) { base_name_ = base_name; }
    const QString& baseName() const { return base_name_; }

    QPushButton* pngButton() const { return png_button_; }
    QComboBox* pngScale() const { return png_scale_; }
    QPushButton* svgButton() const { return svg_button_; }
    QPushButton* tableButton() const { return table_button_; }

  public slots:
    bool savePng();
    bool saveSvg();
    bool saveTable();

  private:
    QString askFile(const QString& extension) const;

    QWidget* chart_;
    QString base_name_;
    TableFunction table_;
    QPushButton* png_button_;
    QComboBox* png_scale_;
    QPushButton* svg_button_;
    QPushButton* table_button_;
};

}  // namespace Durvex
