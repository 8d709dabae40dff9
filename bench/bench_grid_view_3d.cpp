// The 3-D view on Mesa's software OpenGL in an X window: the time from selecting a grid to its
// first picture, the frames per second while the camera turns, and the memory the view takes
// per cell (the growth of the resident size from before the grid was selected), for a faulted
// 60 x 220 x 85 = 1.12 M-cell grid and a 200 x 500 x 100 = 10 M-cell one. Where no display is
// found, the bench starts Xvfb.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cmath>
#include <cstdio>

#include "DarezerLib.h"
#include "GridCanvas3D.h"
#include "GridView3D.h"
#include "OrbitCamera.h"
#include "SGrid.h"
#include "SGridBuilder.h"
#include "XvfbDisplay.h"

namespace {

// A field of the process's status in kB (VmRSS, VmHWM).
double status_kb(const char* field) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ')[0].toDouble();
    return 0;
}

// False when no frame came within a minute.
bool wait_for_frame(OrvaneApp::GridCanvas3D* canvas) {
    QEventLoop loop;
    bool swapped = false;
    QObject::connect(canvas, &QOpenGLWidget::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return swapped;
}

void run(int ni, int nj, int nk, double dx, double dy, double dz) {
    Orvane::DarezerLib::instance()->clear();
    Orvane::SGrid* g = Orvane::SGridBuilder(ni, nj, nk)
                           .cell_size(dx, dy, dz)
                           .fault(0, ni / 2, 8 * dz)
                           .add("model");
    Orvane::GridProperty* poro = g->add_property("PORO", "porosity");
    for (int k = 0; k < nk; ++k)
        for (int j = 0; j < nj; ++j)
            for (int i = 0; i < ni; ++i)
                poro->values()[g->cell_index(i, j, k)] =
                    float(0.2 + 0.1 * std::sin(i * 0.1) * std::cos(j * 0.05) + 0.002 * (k % 10));

    OrvaneApp::GridView3D view;
    view.resize(1280, 800);
    view.show();
    // The empty view drawn and settled before the grid is selected.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) QApplication::processEvents();
    const double rss0 = status_kb("VmRSS:");

    QElapsedTimer first;
    first.start();
    view.set_grid("model");
    if (!wait_for_frame(view.canvas())) std::printf("no picture came\n");
    const double first_s = first.nsecsElapsed() * 1e-9;
    const double rss1 = status_kb("VmRSS:");

    const int frames = 40;
    QElapsedTimer turning;
    turning.start();
    for (int f = 0; f < frames; ++f) {
        view.camera()->turn(3, 0.5f);
        wait_for_frame(view.canvas());
    }
    const double fps = frames / (turning.nsecsElapsed() * 1e-9);
    const double cells = double(g->cell_count());
    std::printf(
        "%d x %d x %d = %.2f M cells, %zu faces drawn: first picture %.2f s, %.1f frames/s "
        "turning, %.0f bytes/cell (resident growth %.0f MB)\n",
        ni, nj, nk, cells * 1e-6, view.canvas()->face_count(), first_s, fps,
        (rss1 - rss0) * 1024 / cells, (rss1 - rss0) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    XvfbDisplay display;
    if (!display.problem().isEmpty()) {
        std::printf("%s\n", qPrintable(display.problem()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (!OrvaneApp::GridView3D::opengl_available()) {
        std::printf("no OpenGL on this display\n");
        return 1;
    }
    std::printf(
        "targets for 1.12 M cells: first picture <= 1.5 s, >= 10 frames/s, "
        "<= 200 bytes/cell\n");
    std::fflush(stdout);
    run(60, 220, 85, 20.0, 10.0, 0.6);
    run(200, 500, 100, 20.0, 10.0, 0.6);
    return 0;
}
