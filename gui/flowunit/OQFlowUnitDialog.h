#pragma once
#include <QObject>
#include <QPointer>
#include <QSize>
#include <memory>

#include "OQFlowUnitWidget.h"

class QButtonGroup;
class QCheckBox;
class QDialog;
class QFrame;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace Orvane {
class ICommandStub;
class OQDoubleLineEdit;
class OQMultiComboBox;
class XMShell;
}  // namespace Orvane

namespace Durvex {

class OQApplyMessageLine;
class OQFlowUnitPlotWindow;
class SGridObserver;

// The Flow Unit Analysis window. The host calls the constructor, build_shell() and init() with
// the arguments "mode" ("edit"), "sgrid" and "for_sgrid". In dialog mode Apply and OK build the
// coarser grid (each flow unit one K-layer) and record it as upgridding activity; in edit mode
// they record the coarsening under the target's name without building anything.
class OQFlowUnitDialog : public QObject {
    Q_OBJECT
  public:
    explicit OQFlowUnitDialog(QObject* parent = nullptr);
    ~OQFlowUnitDialog() override;

    // Builds the window; closing it deletes this object.
    Orvane::XMShell* build_shell();
    void init(const Orvane::ICommandStub* args);

    bool isDialogMode() const { return is_dialog_; }
    OQFlowUnitWidget* widget() const { return widget_; }
    Orvane::XMShell* shell() const { return shell_; }
    QPushButton* advancedButton() const { return advanced_button_; }
    QWidget* extension() const { return extension_; }
    QCheckBox* faultBlockCheckBox() const { return fault_block_check_; }
    QCheckBox* copyRegionsCheckBox() const { return copy_regions_check_; }
    Orvane::OQMultiComboBox* regionsList() const { return regions_list_; }
    QButtonGroup* regionModeGroup() const { return region_mode_group_; }
    Orvane::OQDoubleLineEdit* fineCellField() const { return fine_cell_field_; }
    Orvane::OQDoubleLineEdit* fineVolumeField() const { return fine_volume_field_; }
    QCheckBox* stratigraphicModelCheckBox() const { return model_check_; }
    // The plot window once "Plots..." has opened it.
    OQFlowUnitPlotWindow* plotWindow() const;

  public slots:
    bool apply();
    void on_ok();
    void on_help();
    void cancel();
    void on_save_text();
    void on_plots();

  protected slots:
    void show_extension(bool on);
    void add_widget_to_extension(QWidget* widget);
    void set_region(bool on);
    void set_region_mode(int id);
    void update_region_selector();

  private:
    void build_extension(QVBoxLayout* layout);
    bool check();
    bool launch();
    bool save(bool is_dialog);
    void close_window();

    QPointer<OQFlowUnitWidget> widget_;
    // Repeats in the window why an Apply was refused.
    OQApplyMessageLine* message_line_ = nullptr;
    bool is_dialog_ = true;
    Orvane::XMShell* shell_ = nullptr;
    QPointer<QDialog> window_;
    QPushButton* advanced_button_ = nullptr;
    QFrame* advanced_line_ = nullptr;
    QWidget* extension_ = nullptr;
    QVBoxLayout* extension_layout_ = nullptr;
    QSize saved_size_{-1, -1};
    QSize saved_minimum_{-1, -1};
    QSize saved_maximum_{-1, -1};
    QCheckBox* fault_block_check_ = nullptr;
    QCheckBox* copy_regions_check_ = nullptr;
    Orvane::OQMultiComboBox* regions_list_ = nullptr;
    std::unique_ptr<SGridObserver> regions_observer_;
    QWidget* region_mode_box_ = nullptr;
    QButtonGroup* region_mode_group_ = nullptr;
    Orvane::OQDoubleLineEdit* fine_cell_field_ = nullptr;
    Orvane::OQDoubleLineEdit* fine_volume_field_ = nullptr;
    QCheckBox* model_check_ = nullptr;
    QPointer<OQFlowUnitPlotWindow> plots_;
};

}  // namespace Durvex
