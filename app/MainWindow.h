#pragma once
#include <QMainWindow>
#include <memory>

class QAction;
class QCloseEvent;
class QMenu;
class QTabWidget;

namespace OrvaneApp {

class AppHostServices;
class ExportGridDialog;
class GridSliceView;
class GridView3D;
class CommandConsole;
class CommandScript;
class HelpBrowser;
class ProjectSession;
class MessageWindow;
class ObjectTree;

// The application's window: the object list, the grid view, the message window and the
// command console, and the menus that open the plug-in's dialogs and read or write grid files.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    ObjectTree* objects() const { return objects_; }
    MessageWindow* messages() const { return messages_; }
    GridSliceView* view() const { return view_; }
    GridView3D* view3d() const { return view3d_; }
    // Brings the slice view (false) or the 3-D view (true) to the front.
    void show_3d(bool on);
    // Opens the dialog of the catalogue entry `key` on the selected grid; its window or null.
    QWidget* open_dialog(const QString& key);
    // Imports a GRDECL or EGRID file, selects the new grid and keeps the file among the recent
    // ones; false when the import failed.
    bool open_file(const QString& path);
    // Asks what to write (ExportGridDialog, left open and returned), then the file name, and
    // exports the selected grid under the chosen keywords; null without a selected grid.
    ExportGridDialog* export_grdecl();
    // Deletes the selected grid after asking; false when none was deleted.
    bool delete_selected();

    ProjectSession* session() const { return session_; }
    CommandScript* script() const { return script_.get(); }
    HelpBrowser* help() const { return help_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void build_menus();
    void import_grdecl();
    void fill_recent_menu();
    void write_export(const QString& grid, const QString& keywords);
    void update_state();

    ObjectTree* objects_;
    MessageWindow* messages_;
    CommandConsole* console_;
    GridSliceView* view_;
    GridView3D* view3d_;
    QTabWidget* views_;
    QMenu* recent_menu_;
    QAction* undo_;
    QAction* redo_;
    QAction* undo_memory_;
    HelpBrowser* help_;
    ProjectSession* session_;
    std::unique_ptr<CommandScript> script_;
    std::unique_ptr<AppHostServices> services_;
};

}  // namespace OrvaneApp
