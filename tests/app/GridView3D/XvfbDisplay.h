#pragma once
#include <QProcess>
#include <QString>

// An X display for OpenGL windows: the one in DISPLAY, else a virtual frame buffer started for
// the process's lifetime (DISPLAY is set to it).
class XvfbDisplay {
  public:
    XvfbDisplay();
    ~XvfbDisplay();
    // Empty when a display is there, else why there is none.
    const QString& problem() const { return problem_; }

  private:
    QProcess server_;
    QString problem_;
};
