#include "keep_labels_whole.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QValueAxis>
#include <algorithm>

#include "Durvex_gui_init.h"

namespace Durvex {

void keep_labels_whole(QChartView* view) {
    const QChart* chart = view->chart();
    if (!chart) return;
    const QFontMetrics chart_title(chart->titleFont());
    const int line = chart_title.lineSpacing();
    int plot_width = 0, plot_height = 0, beside = 0;
    for (QAbstractAxis* axis : chart->axes()) {
        const QFontMetrics title(axis->titleFont()), labels(axis->labelsFont());
        const int title_length =
            axis->titleText().isEmpty() ? 0 : title.horizontalAdvance(axis->titleText());
        // A number of a few digits, or the widest of the named labels.
        int label_width = labels.horizontalAdvance("-0.0000");
        if (auto* named = qobject_cast<QCategoryAxis*>(axis))
            for (const QString& label : named->categoriesLabels())
                label_width = std::max(label_width, labels.horizontalAdvance(label));
        // A vertical axis cuts its labels once they stand closer than their height.
        int labels_height = 0;
        if (const auto* values = qobject_cast<QValueAxis*>(axis)) {
            const int ticks =
                values->tickType() == QValueAxis::TicksDynamic && values->tickInterval() > 0
                    ? int((values->max() - values->min()) / values->tickInterval()) + 1
                    : values->tickCount();
            labels_height = (ticks + 1) * (labels.lineSpacing() + 2);
        }
        if (axis->orientation() == Qt::Vertical) {
            plot_height = std::max({plot_height, title_length + 2 * line, labels_height});
            // The chart gives a vertical axis a share of its width, not the width its labels
            // ask for: three times their width keeps them whole.
            beside += 3 * label_width + title.lineSpacing();
        } else {
            plot_width = std::max(plot_width, title_length);
        }
    }
    plot_width = std::max(plot_width, chart_title.horizontalAdvance(chart->title()) - beside);
    // Around the plot: the chart's margins and title, the legend, the horizontal axis' labels
    // and title.
    view->setMinimumSize(std::max(plot_width, 8 * line) + beside + 3 * line,
                         std::max(plot_height, 8 * line) + 11 * line);
}

}  // namespace Durvex
