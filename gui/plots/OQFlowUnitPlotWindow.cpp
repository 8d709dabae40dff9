/*
 * Builds a separate window whose three tabs plot one analysis, and keeps them in step with it.
 * Signals of the analysis table's model and changes of the Update button's enabled state both end
 * in scheduleRefresh, which queues a single refresh; that refresh sets the title and lets each
 * page read the source again. The pages keep a reference to source_, so it is a member of the
 * window and is constructed before them.
 */
#include "OQFlowUnitPlotWindow.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Durvex_gui_init.h"
#include "OQFlowUnitCountPage.h"
#include "OQFlowUnitWidget.h"
#include "OQLayerProfilePage.h"
#include "OQLorenzPage.h"
#include "OQTable.h"
#include "SGrid.h"

namespace Durvex {

OQFlowUnitPlotWindow::OQFlowUnitPlotWindow(OQFlowUnitWidget* widget, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(widget) {
    setObjectName("FlowUnitPlotWindow");
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    profile_ = new OQLayerProfilePage(source_, tabs_);
    lorenz_ = new OQLorenzPage(source_, tabs_);
    count_ = new OQFlowUnitCountPage(source_, tabs_);
    tabs_->addTab(profile_, tr("Layer Profile"));
    tabs_->addTab(lorenz_, tr("Lorenz Plot"));
    tabs_->addTab(count_, tr("Number of Flow Units"));
    layout->addWidget(tabs_);
    resize(900, 700);

    if (widget && widget->table()) {
        QAbstractItemModel* model = widget->table()->model();
        connect(model, &QAbstractItemModel::modelReset, this,
                &OQFlowUnitPlotWindow::scheduleRefresh);
        connect(model, &QAbstractItemModel::layoutChanged, this,
                &OQFlowUnitPlotWindow::scheduleRefresh);
        connect(model, &QAbstractItemModel::dataChanged, this,
                &OQFlowUnitPlotWindow::scheduleRefresh);
        // These four signals share one parameter list, so one pointer type can loop over them; the
        // three above have other signatures and are connected singly.
        for (auto signal :
             {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
              &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(model, signal, this, &OQFlowUnitPlotWindow::scheduleRefresh);
    }
    // The analysis enables its Update button when a panel's settings or the grouping change:
    // the plots then say that their numbers are out of date.
    if (widget && widget->updateButton()) widget->updateButton()->installEventFilter(this);
    refresh();
}

bool OQFlowUnitPlotWindow::eventFilter(QObject* watched, QEvent* event) {
    // The filter only observes: the event goes on to the base class, so the button still handles
    // it.
    if (event->type() == QEvent::EnabledChange && source_.widget() &&
        watched == source_.widget()->updateButton())
        scheduleRefresh();
    return QWidget::eventFilter(watched, event);
}

void OQFlowUnitPlotWindow::scheduleRefresh() {
    // If 200 cells change in one go, the first call queues the refresh and the other 199 return
    // here.
    if (refresh_pending_) return;
    refresh_pending_ = true;
    QMetaObject::invokeMethod(this, &OQFlowUnitPlotWindow::refresh, Qt::QueuedConnection);
}

void OQFlowUnitPlotWindow::refresh() {
    // Cleared before the pages redraw, so that a change signalled meanwhile queues another refresh
    // instead of being dropped.
    refresh_pending_ = false;
    const Orvane::SGrid* grid = source_.grid();
    setWindowTitle(grid ? tr("Flow Unit Plots: %1").arg(QString::fromStdString(grid->name()))
                        : tr("Flow Unit Plots"));
    profile_->refresh();
    lorenz_->refresh();
    count_->refresh();
}

}  // namespace Durvex
