#pragma once
#include <QWidget>

#include "FlowUnitPlotSource.h"

class QTabWidget;

namespace Durvex {

class OQFlowUnitCountPage;
class OQFlowUnitWidget;
class OQLayerProfilePage;
class OQLorenzPage;

// The plots of a Flow Unit Analysis window, in three tabs: the layer profiles, the
// stratigraphic modified Lorenz plot and the how-many-flow-units curve. Follows the analysis:
// every change of its table (grid, flow units, statistics, panels) redraws the plots once the
// change is complete.
class OQFlowUnitPlotWindow : public QWidget {
    Q_OBJECT
  public:
    explicit OQFlowUnitPlotWindow(OQFlowUnitWidget* widget, QWidget* parent = nullptr);

    OQLayerProfilePage* profilePage() const { return profile_; }
    OQLorenzPage* lorenzPage() const { return lorenz_; }
    OQFlowUnitCountPage* countPage() const { return count_; }
    QTabWidget* tabs() const { return tabs_; }

  public slots:
    void refresh();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    // Many table changes arrive at once (a statistics update writes every cell): one redraw
    // after them.
    void scheduleRefresh();

  private:
    FlowUnitPlotSource source_;
    QTabWidget* tabs_;
    OQLayerProfilePage* profile_;
    OQLorenzPage* lorenz_;
    OQFlowUnitCountPage* count_;
    bool refresh_pending_ = false;
};

}  // namespace Durvex
