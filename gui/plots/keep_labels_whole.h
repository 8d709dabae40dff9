#pragma once

class QChartView;

namespace Durvex {

// Gives a chart view the least size at which its chart shows its title, axis titles and tick
// labels whole (below it the chart cuts them to "..."): a vertical axis as tall as its title is
// long, the plot as wide as its title and the chart's, room beside it for the vertical axes'
// labels. Called once the chart has its axes.
void keep_labels_whole(QChartView* view);

}  // namespace Durvex
