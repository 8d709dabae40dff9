#pragma once
#include <QStringList>

namespace OrvaneApp {

// The grid files opened last, newest first, kept in the application's settings between
// sessions.
class RecentFiles {
  public:
    static constexpr int max_files = 8;

    static QStringList files();
    // Puts `path` first (once), dropping the oldest beyond max_files.
    static void add(const QString& path);
    static void clear();
};

}  // namespace OrvaneApp
