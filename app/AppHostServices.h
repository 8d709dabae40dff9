#pragma once
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "HelpListener.h"
#include "ProgressListener.h"
#include "QtAnswerer.h"

class QProgressDialog;

namespace OrvaneApp {

class HelpBrowser;

// What the host shows for the plug-in in the application: real question boxes and file
// dialogs, help topics (in the user guide), progress reports.
class AppHostServices : public Orvane::HelpListener, public Orvane::ProgressListener {
  public:
    explicit AppHostServices(HelpBrowser* help);
    ~AppHostServices() override;

    void show_topic(const std::string& topic) override;
    void progress_started(const std::string& title, int steps) override;
    bool progress_advanced(int step, const std::string& label) override;
    void progress_finished() override;

  private:
    QPointer<HelpBrowser> help_;
    Orvane::QtAnswerer answerer_;
    std::vector<std::unique_ptr<QProgressDialog>> progress_;  // innermost last
};

}  // namespace OrvaneApp
