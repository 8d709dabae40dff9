/*
 * Lays out the export buttons and turns each click into a file question followed by a write. The
 * slots share askFile() for the path, and each returns true only when a file was written. The bar
 * keeps a plain pointer to the chart widget, so that widget must live as long as the bar can be
 * used. The base name is read at each save, so a later setBaseName() takes effect.
 */
#include "OQChartExportBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "Answerer.h"
#include "Durvex_gui_init.h"

namespace Durvex {

OQChartExportBar::OQChartExportBar(QWidget* chart, const QString& base_name, TableFunction table,
                                   QWidget* parent)
    : QWidget(parent), chart_(chart), base_name_(base_name), table_(std::move(table)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    png_button_ = new QPushButton(tr("Save as PNG..."), this);
    png_button_->setToolTip(tr("Saves the chart as a PNG picture."));
    png_scale_ = new QComboBox(this);
    png_scale_->setObjectName("png_scale");
    png_scale_->setToolTip(
        tr("The resolution of the PNG picture: pixels for each pixel on screen."));
    // The factor is kept as item data, which savePng() reads, so the label can change freely.
    for (int scale : {1, 2, 3, 4}) png_scale_->addItem(QString("%1x").arg(scale), scale);
    // Index 1 is the 2x entry.
    png_scale_->setCurrentIndex(1);
    svg_button_ = new QPushButton(tr("Save as SVG..."), this);
    svg_button_->setToolTip(tr("Saves the chart as an SVG drawing."));
    table_button_ = new QPushButton(tr("Save Numbers..."), this);
    table_button_->setToolTip(tr("Saves the chart's numbers as tab-separated text."));
    // Without this, Enter in a surrounding dialog could press one of these buttons.
    for (QPushButton* b : {png_button_, svg_button_, table_button_}) b->setAutoDefault(false);
    layout->addWidget(png_scale_);
    for (QPushButton* b : {png_button_, svg_button_, table_button_}) layout->addWidget(b);
    // An empty function has no numbers to save; saveTable() checks again because it can be called
    // directly.
    table_button_->setEnabled(static_cast<bool>(table_));
    connect(png_button_, &QPushButton::clicked, this, &OQChartExportBar::savePng);
    connect(svg_button_, &QPushButton::clicked, this, &OQChartExportBar::saveSvg);
    connect(table_button_, &QPushButton::clicked, this, &OQChartExportBar::saveTable);
}

QString OQChartExportBar::askFile(const QString& extension) const {
    // Base name "chart" with extension "png" proposes "chart.png" and the filter "*.png".
    const std::string answer = Orvane::Answerer::instance()->save_file_name(
        (base_name_ + "." + extension).toStdString(), ("*." + extension).toStdString());
    return QString::fromStdString(answer);
}

bool OQChartExportBar::savePng() {
    const QString path = askFile("png");
    // An empty path ends the save with false and no error message.
    return !path.isEmpty() &&
           OQChartExport::writePng(chart_, path, png_scale_->currentData().toDouble());
}

bool OQChartExportBar::saveSvg() {
    const QString path = askFile("svg");
    return !path.isEmpty() && OQChartExport::writeSvg(chart_, path, base_name_);
}

bool OQChartExportBar::saveTable() {
    if (!table_) return false;
    const QString path = askFile("txt");
    // The table is built only once a path is known.
    return !path.isEmpty() && OQChartExport::writeTable(table_(), path);
}

}  // namespace Durvex
