/*
 * Assembles the main window and routes user actions to the session, the views, the dialogs and the
 * command interpreter. Selecting a grid in the object tree feeds both views, while the actions on
 * a grid ask the tree for its selection when they run. Deleting and exporting build a command as
 * text and execute it. Import, recent files and dropped files meet in open_file. The session's
 * state signal refreshes the title and the undo entries.
 */
#include "MainWindow.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Answerer.h"
#include "AppHostServices.h"
#include "CoarseDeckExport.h"
#include "CommandConsole.h"
#include "CommandLib.h"
#include "CommandScript.h"
#include "DarezerLib.h"
#include "DialogCatalogue.h"
#include "ExportGridDialog.h"
#include "GridSliceView.h"
#include "GridView3D.h"
#include "HelpBrowser.h"
#include "Logger.h"
#include "MessageWindow.h"
#include "ModelFileOpener.h"
#include "ObjectTree.h"
#include "ProjectSession.h"
#include "RecentFiles.h"
#include "SGrid.h"
#include "Strings.h"

namespace OrvaneApp {

// The help window comes first because the host services are given it. The panes are created before
// build_menus, which connects actions to the session and adds one to the object tree.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    help_ = new HelpBrowser(this);
    services_ = std::make_unique<AppHostServices>(help_);
    script_ = std::make_unique<CommandScript>();
    session_ = new ProjectSession(this);
    connect(session_, &ProjectSession::stateChanged, this, &MainWindow::update_state);
    statusBar();

    auto* split = new QSplitter(Qt::Horizontal, this);
    objects_ = new ObjectTree(split);
    views_ = new QTabWidget(split);
    view_ = new GridSliceView(views_);
    view3d_ = new GridView3D(views_);
    views_->addTab(view_, tr("Slices"));
    views_->addTab(view3d_, tr("3-D"));
    split->setStretchFactor(1, 1);
    split->setSizes({380, 900});
    connect(objects_, &ObjectTree::gridSelected, this, [this](const QString& name) {
        view_->set_grid(name.toStdString());
        view3d_->set_grid(name.toStdString());
    });
    connect(objects_, &ObjectTree::deleteRequested, this, &MainWindow::delete_selected);
    connect(objects_, &ObjectTree::exportRequested, this, &MainWindow::export_grdecl);
    connect(objects_, &ObjectTree::qcRequested, this, [this] { open_dialog("qc"); });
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
    dock->toggleViewAction()->setText(tr("&Messages Pane"));
    // build_menus gives the View menu this object name, so it has to run first; otherwise
    // findChild returns null.
    findChild<QMenu*>("ViewMenu")->addAction(dock->toggleViewAction());
    // Sets the first title and undo texts without waiting for a signal. It uses actions that
    // build_menus creates.
    update_state();
    setAcceptDrops(true);
    resize(1280, 860);
}

// Defaulted here, where the included headers make AppHostServices and CommandScript complete
// types, as deleting through a unique_ptr requires.
MainWindow::~MainWindow() = default;

void MainWindow::build_menus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open Project..."), QKeySequence::Open, session_, &ProjectSession::open);
    file->addAction(tr("&Save Project"), QKeySequence::Save, session_, &ProjectSession::save);
    file->addAction(tr("Save Project &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                    session_, &ProjectSession::save_as);
    file->addSeparator();
    file->addAction(tr("&Import GRDECL or EGRID..."), this, &MainWindow::import_grdecl);
    recent_menu_ = file->addMenu(tr("Open &Recent"));
    // Refilled each time it is about to open, so the list is current; the call below gives it its
    // first content.
    connect(recent_menu_, &QMenu::aboutToShow, this, &MainWindow::fill_recent_menu);
    fill_recent_menu();
    file->addAction(tr("&Export Selected Grid as GRDECL..."), this, &MainWindow::export_grdecl);
    file->addAction(tr("Save &Commands As..."), this, [this] { script_->save_as(); });
    file->addAction(tr("Export &Coarse Deck..."), this,
                    [this] { CoarseDeckExport::run(objects_->selected_grid()); });
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    undo_ = edit->addAction(tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), session_,
                            &ProjectSession::undo);
    redo_ = edit->addAction(tr("&Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), session_,
                            &ProjectSession::redo);
    edit->addSeparator();
    QAction* remove =
        edit->addAction(tr("&Delete Selected Grid"), this, &MainWindow::delete_selected);
    remove->setShortcut(QKeySequence::Delete);
    // Only while the object list has the focus: Delete in a text field deletes text.
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut's context is taken from the widgets that hold the action, so the object list
    // has to hold it as well as the menu.
    objects_->addAction(remove);
    edit->addSeparator();
    // Serves as a line of text in the menu, hence disabled; update_state writes the text.
    undo_memory_ = edit->addAction(QString());
    undo_memory_->setEnabled(false);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->setObjectName("ViewMenu");
    view->addAction(tr("&Slices"), QKeySequence(Qt::CTRL | Qt::Key_1), this,
                    [this] { show_3d(false); });
    view->addAction(tr("&3-D View"), QKeySequence(Qt::CTRL | Qt::Key_2), this,
                    [this] { show_3d(true); });
    view->addSeparator();
    QAction* objects = view->addAction(tr("&Objects Pane"));
    objects->setCheckable(true);
    objects->setChecked(true);
    connect(objects, &QAction::toggled, objects_, &QWidget::setVisible);

    QMenu* upscaling = menuBar()->addMenu(tr("&Upscaling"));
    for (const DialogEntry& entry : dialog_catalogue()) {
        QAction* action = upscaling->addAction(entry.title);
        // An entry without an open function stays visible but greyed out.
        action->setEnabled(bool(entry.open));
        // The key is copied because the action's handler runs long after the loop variable is
        // gone.
        const QString key = entry.key;
        connect(action, &QAction::triggered, this, [this, key] { open_dialog(key); });
    }

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&User Guide"), QKeySequence::HelpContents, this, [this] {
        help_->show_page("index.html");
        help_->show();
        help_->raise();
    });
}

// Rewrites the title and the undo entries from the session's present state, so it can be called at
// any time after build_menus. Qt replaces the "[*]" in the title with a modified mark according to
// setWindowModified.
void MainWindow::update_state() {
    setWindowTitle(tr("%1[*] - Orvane - Durvex upscaling").arg(session_->name()));
    setWindowModified(session_->modified());
    const Orvane::ModelHistory& history = session_->history();
    undo_->setEnabled(history.can_undo());
    redo_->setEnabled(history.can_redo());
    undo_->setText(history.can_undo()
                       ? tr("&Undo %1").arg(QString::fromStdString(history.undo_label()))
                       : tr("&Undo"));
    redo_->setText(history.can_redo()
                       ? tr("&Redo %1").arg(QString::fromStdString(history.redo_label()))
                       : tr("&Redo"));
    // Bytes to MiB with one decimal: 1572864 bytes give "1.5".
    const auto mib = [](std::uint64_t bytes) {
        return QString::number(double(bytes) / (1 << 20), 'f', 1);
    };
    undo_memory_->setText(
        tr("Undo memory: %1 of %2 MiB").arg(mib(history.bytes())).arg(mib(history.budget())));
}

// The session decides whether the window may close. The Quit action calls close(), so it passes
// through this check too.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (session_->may_close())
        event->accept();
    else
        event->ignore();
}

// Returns true only if the user confirms and the command succeeds; having no selection gives a
// warning and false.
bool MainWindow::delete_selected() {
    const QString name = objects_->selected_grid();
    if (name.isEmpty()) {
        Orvane::Logger::warning("Select the grid to delete in the object list\n");
        return false;
    }
    const int answer = Orvane::Answerer::instance()->question(
        tr("Delete").toStdString(),
        tr("Delete the grid %1 with its properties, regions and records?").arg(name).toStdString(),
        {tr("Delete").toStdString(), tr("Cancel").toStdString()}, 1, 1);
    // The answer is the index of the chosen button, so 0 is Delete. With another answer the &&
    // skips the command.
    return answer == 0 &&
           Orvane::CommandExecuterAction::execute("orvane destroy objects " + name.toStdString());
}

void MainWindow::show_3d(bool on) {
    // The cast gives both branches of the conditional a common type, which two different view
    // classes lack.
    views_->setCurrentWidget(on ? static_cast<QWidget*>(view3d_) : view_);
}

// Looks the key up anew and passes the name of the grid selected at that moment. Returns null for
// an unknown key or an entry that cannot be opened.
QWidget* MainWindow::open_dialog(const QString& key) {
    for (const DialogEntry& entry : dialog_catalogue())
        if (entry.key == key && entry.open) return entry.open(objects_->selected_grid());
    return nullptr;
}

void MainWindow::import_grdecl() {
    const std::string path = Orvane::Answerer::instance()->open_file_name(
        {}, "Grid files (*.GRDECL *.grdecl *.DATA *.INC *.EGRID *.egrid)");
    // An empty path means that no file was chosen.
    if (!path.empty()) open_file(QString::fromStdString(path));
}

// An empty grid name from the opener means failure, and then neither the recent list nor the
// selection changes. The menu is refilled here as well because it is disabled while empty, and a
// disabled submenu cannot open to refill itself.
bool MainWindow::open_file(const QString& path) {
    const QString grid = ModelFileOpener::open(path);
    if (grid.isEmpty()) return false;
    RecentFiles::add(path);
    fill_recent_menu();
    objects_->select_grid(grid);
    return true;
}

void MainWindow::fill_recent_menu() {
    recent_menu_->clear();
    const QStringList files = RecentFiles::files();
    for (const QString& path : files)
        recent_menu_->addAction(path, this, [this, path] { open_file(path); });
    recent_menu_->setEnabled(!files.isEmpty());
}

// One local file among the dragged items is enough to accept the drag; dropEvent then skips the
// items that are not local.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) return event->acceptProposedAction();
}

// Opens the local files one after another, so the last one that opens successfully ends up
// selected. A failure does not stop the rest.
void MainWindow::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) open_file(url.toLocalFile());
    event->acceptProposedAction();
}

// Shows the dialog without waiting for it and returns it, or null without a valid selection. The
// dialog deletes itself when closed, so callers must not keep the pointer beyond that. The grid's
// name is captured at the start, so a later change of selection does not affect the export.
ExportGridDialog* MainWindow::export_grdecl() {
    const QString name = objects_->selected_grid();
    const Orvane::SGrid* grid = Orvane::DarezerLib::instance()->find_sgrid(name.toStdString());
    if (!grid) {
        Orvane::Logger::warning("Select the grid to export in the object list\n");
        return nullptr;
    }
    auto* dialog = new ExportGridDialog(*grid, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this,
            [this, dialog, name] { write_export(name, dialog->keywords()); });
    dialog->open();
    return dialog;
}

// Checks the keywords before asking for a file name, so unusable input costs the user no extra
// step. "PORO,PERMX" passes, while "PORO PERMX" is refused for its space.
void MainWindow::write_export(const QString& grid, const QString& keywords) {
    // The keywords become one word of the command: nothing that would split or end it.
    for (QChar c : keywords)
        if (c.isSpace() || c == ';' || c == '"' || c.category() == QChar::Other_Control) {
            Orvane::Logger::fatal("The keywords %1 hold '%2', which a command cannot carry\n",
                                  keywords.toStdString(), QString(c).toStdString());
            return;
        }
    const std::string path = Orvane::Answerer::instance()->save_file_name(
        (grid + ".GRDECL").toStdString(), "GRDECL files (*.GRDECL)");
    if (path.empty()) return;
    // The path stands between double quotes in the command, so spaces are fine but a quote inside
    // it would end it early.
    if (path.find('"') != std::string::npos) {
        Orvane::Logger::error(
            "The file name %1 holds a double quote, which a command cannot carry\n", path);
        return;
    }
    // For grid G1 the text reads: orvane on SGrid G1 export_grdecl file "/tmp/G1.GRDECL" keywords
    // "PORO".
    Orvane::CommandExecuterAction::execute("orvane on SGrid " + grid.toStdString() +
                                           " export_grdecl file \"" + path + "\" keywords \"" +
                                           keywords.toStdString() + "\"");
}

}  // namespace OrvaneApp
