#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace OrvaneApp {

// One dialog of the plug-in as the host opens it: constructor, window, then the named
// arguments of the grid selected in the application.
struct DialogEntry {
    QString key;    // for --dialog on the command line
    QString title;  // the menu text
    // Opens the dialog on `grid` (may be empty) and returns its window; null while the dialog
    // is not available.
    std::function<QWidget*(const QString& grid)> open;
};

const std::vector<DialogEntry>& dialog_catalogue();

}  // namespace OrvaneApp
