#include "AppHostServices.h"

#include <QProgressDialog>
#include <QStatusBar>

#include "Answerer.h"
#include "Logger.h"
#include "PercentageJobTracer.h"
#include "XMHelpManager.h"

namespace OrvaneApp {

AppHostServices::AppHostServices(QStatusBar* status) : status_(status) {
    Orvane::Answerer::set_instance(&answerer_);
    Orvane::XMHelpManager::instance()->set_listener(this);
    Orvane::PercentageJobTracer::set_listener(this);
}

AppHostServices::~AppHostServices() {
    Orvane::Answerer::set_instance(nullptr);
    Orvane::XMHelpManager::instance()->set_listener(nullptr);
    Orvane::PercentageJobTracer::set_listener(nullptr);
}

void AppHostServices::show_topic(const std::string& topic) {
    Orvane::Logger::info("Help topic: %1\n", topic);
    if (status_)
        status_->showMessage(QObject::tr("Help: %1").arg(QString::fromStdString(topic)), 10000);
}

void AppHostServices::progress_started(const std::string& title, int steps) {
    progress_ = std::make_unique<QProgressDialog>(QString::fromStdString(title),
                                                  QObject::tr("Stop"), 0, steps);
    progress_->setMinimumDuration(500);
    progress_->setWindowModality(Qt::ApplicationModal);
}

bool AppHostServices::progress_advanced(int step) {
    if (!progress_) return true;
    progress_->setValue(step);
    return !progress_->wasCanceled();
}

void AppHostServices::progress_finished() {
    progress_.reset();
}

}  // namespace OrvaneApp
