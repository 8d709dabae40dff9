/*
 * Runs a script of host commands without a window and turns the outcome into an exit status. The
 * check for batch mode reads the raw arguments and needs no application object. A run parses the
 * options, applies the --set values, opens the script, registers the verbs, executes the script
 * and cleans up. Bad usage is answered before the first command runs.
 */
#include "BatchMode.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <fstream>
#include <iostream>
#include <string>

#include "CommandRunner.h"
#include "DarezerLib.h"
#include "Durvex_upscaling_init.h"
#include "GridVerbs.h"
#include "PercentageJobTracer.h"
#include "SampleModel.h"
#include "StderrProgress.h"

namespace OrvaneApp {

bool BatchMode::requested(int argc, char** argv) {
    // Index 0 is the program's name. Both "--batch FILE" and "--batch=FILE" count.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--batch" || arg.starts_with("--batch=")) return true;
    }
    return false;
}

int BatchMode::run(int argc, char** argv) {
    // Qt Core only: nothing here opens a window or needs a display.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("orvane");
    QCommandLineParser parser;
    parser.setApplicationDescription("Runs a script of host commands, one per line");
    parser.addHelpOption();
    QCommandLineOption batch("batch", "Run the host commands of this file ('-': standard input).",
                             "file");
    QCommandLineOption set("set", "Fill ${NAME} in the script with VALUE (repeatable).",
                           "NAME=VALUE");
    parser.addOption(batch);
    parser.addOption(set);
    // Unlike process, parse leaves a bad option to the caller instead of ending the program, so
    // the status can be 2.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::cerr << "orvane: " << parser.errorText().toStdString() << "\n";
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::cerr << "orvane: --batch takes no other arguments than --set\n";
        return 2;
    }

    Orvane::CommandRunner runner(std::cerr, Orvane::MessageLevel::Info);
    for (const QString& assignment : parser.values(set)) {
        std::string error;
        if (!runner.set_value(assignment.toStdString(), error)) {
            std::cerr << "orvane: --set " << error << "\n";
            return 2;
        }
    }
    const std::string path = parser.value(batch).toStdString();
    std::ifstream file;
    // For "-" the file stays closed and the script is read from standard input.
    if (path != "-") {
        file.open(path);
        if (!file) {
            std::cerr << "orvane: cannot read the script " << path << "\n";
            return 2;
        }
    }
    Orvane::register_grid_verbs();
    register_sample_model_verb();
    Durvex::Durvex_upscaling_init::initialize();
    StderrProgress progress;
    const bool ok =
        path == "-" ? runner.run_script(std::cin, "<stdin>") : runner.run_script(file, path);
    const bool interrupted = Orvane::PercentageJobTracer::stop_all_requested();
    // Reached after success, failure and interruption alike. The early returns above come before
    // initialize, so they have nothing to terminate.
    Orvane::DarezerLib::instance()->clear();
    Durvex::Durvex_upscaling_init::terminate();
    // An interruption outranks the script's result: the status is 130 even when ok is true.
    return interrupted ? interrupted_status : ok ? 0 : 1;
}

}  // namespace OrvaneApp
