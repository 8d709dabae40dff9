#pragma once
#include <QMainWindow>
#include <memory>

namespace OrvaneApp {

class AppHostServices;
class GridSliceView;
class CommandConsole;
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
    // Opens the dialog of the catalogue entry `key` on the selected grid; its window or null.
    QWidget* open_dialog(const QString& key);

  private:
    void build_menus();
    void import_grdecl();
    void export_grdecl();

    ObjectTree* objects_;
    MessageWindow* messages_;
    CommandConsole* console_;
    GridSliceView* view_;
    std::unique_ptr<AppHostServices> services_;
};

}  // namespace OrvaneApp
