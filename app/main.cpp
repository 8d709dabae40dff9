// orvane: the host application. Loads the built-in sample model, shows its grids and opens the
// plug-in's dialogs the way the host does.
//
//   orvane                         the application window (needs a display)
//   orvane FILE...                 the window on GRDECL or EGRID files instead of the sample
//   orvane --screenshot FILE       renders the main window to a PNG, no display needed
//   orvane --dialog KEY --screenshot FILE
//                                  renders one dialog (keys: see the Upscaling menu) to a PNG
//   orvane --command "orvane ..." [--grid NAME]
//                                  runs host command lines after the sample model is loaded
//                                  (repeatable), then shows the grid NAME; warnings and errors
//                                  go to standard error, and the first command that fails
//                                  ends the application with exit status 1
//   orvane --batch FILE|- [--set NAME=VALUE]...
//                                  runs a script of host commands without a window or display
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "Answerer.h"
#include "BatchMode.h"
#include "CommandLib.h"
#include "CommandRunner.h"
#include "DarezerLib.h"
#include "DialogCatalogue.h"
#include "GridVerbs.h"
#include "Logger.h"
#include "MainWindow.h"
#include "ObjectTree.h"
#include "PercentageJobTracer.h"
#include "ProjectSession.h"
#include "SGrid.h"
#include "SampleModel.h"
#include "StderrProgress.h"

namespace {

bool has_display() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with "File too large", the export says so and keeps
    // the old file, instead of the signal ending the session with the temporary left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    if (OrvaneApp::BatchMode::requested(argc, argv)) return OrvaneApp::BatchMode::run(argc, argv);
    bool screenshot = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--screenshot") screenshot = true;
    if (screenshot && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!has_display()) {
        std::fprintf(stderr,
                     "orvane: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "  Run it on a desktop, or through a virtual display:\n"
                     "    apt-get install xvfb && xvfb-run -a scripts/run.sh\n"
                     "  or render the window to a picture without a display:\n"
                     "    scripts/run.sh --screenshot orvane.png\n");
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("orvane");
    QCommandLineParser parser;
    parser.setApplicationDescription("Orvane with the Durvex upscaling plug-in");
    parser.addHelpOption();
    QCommandLineOption shot("screenshot", "Render to a PNG file and quit.", "file");
    QCommandLineOption dialog("dialog", "With --screenshot: render this dialog.", "key");
    QCommandLineOption command("command", "Run this host command line at start (repeatable).",
                               "text");
    QCommandLineOption grid_option("grid", "Select this grid at start.", "name");
    parser.addOption(shot);
    parser.addOption(dialog);
    parser.addOption(command);
    parser.addOption(grid_option);
    parser.addPositionalArgument("file", "A GRDECL or EGRID file to open instead of the sample.",
                                 "[file]");
    parser.process(app);

    Orvane::register_grid_verbs();
    OrvaneApp::register_sample_model_verb();
    OrvaneApp::MainWindow window;
    // Nobody can answer a question box offscreen: a screenshot run takes the default answers and
    // cancels file dialogs instead of waiting for ever.
    if (parser.isSet(shot)) Orvane::Answerer::set_instance(nullptr);
    if (!parser.positionalArguments().isEmpty()) {
        for (const QString& file : parser.positionalArguments())
            if (!window.open_file(file))
                std::fprintf(stderr, "orvane: could not open %s (see the messages)\n",
                             qPrintable(file));
    } else if (Orvane::CommandExecuterAction::execute("orvane sample_model")) {
        window.objects()->select_grid("Reservoir");
    }
    // What the window starts with is where undo stops, and no change to save.
    window.session()->start_afresh();
    // Dialogs and grids go while the application still exists: their widgets need it.
    // The main window asks about unsaved changes only when the user closes it.
    const auto shut_down = [&window] {
        window.hide();
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Orvane::DarezerLib::instance()->clear();
    };
    if (parser.isSet(command)) {
        OrvaneApp::StderrProgress progress;
        Orvane::CommandRunner runner(std::cerr, Orvane::MessageLevel::Warning);
        for (const QString& line : parser.values(command)) {
            if (!runner.run(line.toStdString())) {
                std::fprintf(stderr, "orvane: the command failed: %s\n", qPrintable(line));
                shut_down();
                return 1;
            }
            // Ctrl-C after the command's last safe point: what follows is not run.
            if (Orvane::PercentageJobTracer::stop_all_requested()) {
                std::fprintf(stderr, "orvane: interrupted after: %s\n", qPrintable(line));
                shut_down();
                return OrvaneApp::BatchMode::interrupted_status;
            }
        }
    }
    if (parser.isSet(grid_option)) window.objects()->select_grid(parser.value(grid_option));
    if (parser.isSet(shot)) {
        window.show();
        QWidget* target = &window;
        if (parser.isSet(dialog)) {
            target = window.open_dialog(parser.value(dialog));
            if (!target) {
                std::fprintf(stderr, "orvane: no dialog \"%s\"\n",
                             qPrintable(parser.value(dialog)));
                shut_down();
                return 1;
            }
        }
        target->show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        if (!target->grab().save(parser.value(shot))) {
            std::fprintf(stderr, "orvane: could not write %s\n", qPrintable(parser.value(shot)));
            shut_down();
            return 1;
        }
        shut_down();
        return 0;
    }
    window.show();
    const int status = app.exec();
    shut_down();
    return status;
}
