/*
 * Puts this object behind three host-wide hooks, the answerer, the help listener and the progress
 * listener, for as long as it lives. Progress reports come as started, advanced, finished; a job
 * started inside another stacks its own dialog in progress_, and reports go to the innermost one.
 */
#include "AppHostServices.h"

#include <QProgressDialog>

#include "Answerer.h"
#include "HelpBrowser.h"
#include "PercentageJobTracer.h"
#include "XMHelpManager.h"

namespace OrvaneApp {

AppHostServices::AppHostServices(HelpBrowser* help) : help_(help) {
    Orvane::Answerer::set_instance(&answerer_);
    Orvane::XMHelpManager::instance()->set_listener(this);
    Orvane::PercentageJobTracer::set_listener(this);
}

AppHostServices::~AppHostServices() {
    // The hooks hold plain pointers to answerer_ and to this object, so they are reset before
    // either is destroyed.
    Orvane::Answerer::set_instance(nullptr);
    Orvane::XMHelpManager::instance()->set_listener(nullptr);
    Orvane::PercentageJobTracer::set_listener(nullptr);
}

void AppHostServices::show_topic(const std::string& topic) {
    if (help_) help_->show_topic(QString::fromStdString(topic));
}

void AppHostServices::progress_started(const std::string& title, int steps) {
    // The work runs on the GUI thread (its loops run in parallel inside each call); a modal
    // dialog's setValue processes events, so the window repaints at every report.
    auto dialog = std::make_unique<QProgressDialog>(QString::fromStdString(title),
                                                    QObject::tr("Cancel"), 0, steps);
    dialog->setMinimumDuration(500);
    dialog->setWindowModality(Qt::ApplicationModal);
    progress_.push_back(std::move(dialog));
}

bool AppHostServices::progress_advanced(int step, const std::string& label) {
    // With no dialog there is nothing to cancel, so the job is told to carry on.
    if (progress_.empty()) return true;
    QProgressDialog& dialog = *progress_.back();
    dialog.setLabelText(QString::fromStdString(label));
    // setValue comes before the cancel test: it processes events, so a click on Cancel is noticed
    // in this same report.
    dialog.setValue(step);
    return !dialog.wasCanceled();
}

void AppHostServices::progress_finished() {
    if (!progress_.empty()) progress_.pop_back();
}

}  // namespace OrvaneApp
