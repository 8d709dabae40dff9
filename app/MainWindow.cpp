#include "MainWindow.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "Answerer.h"
#include "AppHostServices.h"
#include "CommandConsole.h"
#include "CommandLib.h"
#include "DarezerLib.h"
#include "DialogCatalogue.h"
#include "GridSliceView.h"
#include "Logger.h"
#include "MessageWindow.h"
#include "ObjectTree.h"
#include "Strings.h"

namespace OrvaneApp {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(tr("Orvane - Durvex upscaling"));
    services_ = std::make_unique<AppHostServices>(statusBar());

    auto* split = new QSplitter(Qt::Horizontal, this);
    objects_ = new ObjectTree(split);
    view_ = new GridSliceView(split);
    split->setStretchFactor(1, 1);
    split->setSizes({380, 900});
    connect(objects_, &ObjectTree::gridSelected, this,
            [this](const QString& name) { view_->set_grid(name.toStdString()); });
    setCentralWidget(split);

    auto* bottom = new QWidget(this);
    auto* layout = new QVBoxLayout(bottom);
    layout->setContentsMargins(4, 4, 4, 4);
    messages_ = new MessageWindow(bottom);
    console_ = new CommandConsole(bottom);
    layout->addWidget(messages_, 1);
    layout->addWidget(console_);
    auto* dock = new QDockWidget(tr("Messages"), this);
    dock->setObjectName("MessagesDock");
    dock->setWidget(bottom);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::BottomDockWidgetArea, dock);

    build_menus();
    resize(1280, 860);
}

MainWindow::~MainWindow() = default;

void MainWindow::build_menus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Import GRDECL..."), this, &MainWindow::import_grdecl);
    file->addAction(tr("&Export Selected Grid as GRDECL..."), this, &MainWindow::export_grdecl);
    file->addSeparator();
    file->addAction(tr("&Quit"), this, &QWidget::close);

    QMenu* upscaling = menuBar()->addMenu(tr("&Upscaling"));
    for (const DialogEntry& entry : dialog_catalogue()) {
        QAction* action = upscaling->addAction(entry.title);
        action->setEnabled(bool(entry.open));
        const QString key = entry.key;
        connect(action, &QAction::triggered, this, [this, key] { open_dialog(key); });
    }
}

QWidget* MainWindow::open_dialog(const QString& key) {
    for (const DialogEntry& entry : dialog_catalogue())
        if (entry.key == key && entry.open) return entry.open(objects_->selected_grid());
    return nullptr;
}

void MainWindow::import_grdecl() {
    const std::string path = Orvane::Answerer::instance()->open_file_name(
        {}, "GRDECL files (*.GRDECL *.grdecl *.DATA *.INC)");
    if (path.empty()) return;
    // The new grid takes the file's base name, made a valid and unused object name.
    QString name = QFileInfo(QString::fromStdString(path)).completeBaseName();
    name.replace(QRegularExpression("[^A-Za-z0-9_]"), "_");
    if (name.isEmpty()) name = "Imported";
    QString candidate = name;
    for (int n = 0; Orvane::DarezerLib::instance()->exists(candidate.toStdString()); ++n)
        candidate = name + "_" + QString::number(n);
    if (path.find('"') != std::string::npos) {
        Orvane::Logger::error(
            "The file name %1 holds a double quote, which a command cannot carry\n", path);
        return;
    }
    Orvane::CommandExecuterAction::execute("orvane import_grdecl name " + candidate.toStdString() +
                                           " file \"" + path + "\"");
}

void MainWindow::export_grdecl() {
    const QString grid = objects_->selected_grid();
    if (grid.isEmpty()) {
        Orvane::Logger::warning("Select the grid to export in the object list\n");
        return;
    }
    const std::string path = Orvane::Answerer::instance()->save_file_name(
        (grid + ".GRDECL").toStdString(), "GRDECL files (*.GRDECL)");
    if (path.empty()) return;
    if (path.find('"') != std::string::npos) {
        Orvane::Logger::error(
            "The file name %1 holds a double quote, which a command cannot carry\n", path);
        return;
    }
    Orvane::CommandExecuterAction::execute("orvane on SGrid " + grid.toStdString() +
                                           " export_grdecl file \"" + path + "\"");
}

}  // namespace OrvaneApp
