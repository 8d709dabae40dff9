/*
 * Keeps a list of absolute paths under one settings key, read or written afresh in each call, so
 * no copy is held in memory.
 */
#include "RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace OrvaneApp {

namespace {
const char* const key = "recent_files";
}

QStringList RecentFiles::files() {
    return QSettings("Durvex", "orvane").value(key).toStringList();
}

void RecentFiles::add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = files();
    // Without this a reopened file would be listed twice.
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > max_files) list.removeLast();
    QSettings("Durvex", "orvane").setValue(key, list);
}

void RecentFiles::clear() {
    QSettings("Durvex", "orvane").remove(key);
}

}  // namespace OrvaneApp
