#pragma once
#include <QSize>
#include <QString>
#include <QWidget>
#include <iosfwd>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace Orvane {
class ICommandStub;
class OQGObjSelector;
class OQMultiComboBox;
class SGrid;
class StringValue;
class XMShell;
}  // namespace Orvane

namespace Durvex {

class OQApplyMessageLine;
class SGridObserver;

// Common frame of the grid-resizing dialogs: the source grid chosen in a selector, the name
// of the grid to create, the painting of the chosen cell sections on the source grid, the
// foldable "Advanced" area, the lists of properties and regions to copy, and OK / Apply /
// Cancel. Each dialog supplies its body, its command, its painting and its help topic.
class OQSGSectionDialog : public QWidget {
    Q_OBJECT
  public:
    explicit OQSGSectionDialog(bool paint);
    ~OQSGSectionDialog() override;

    virtual Orvane::XMShell* build_shell() = 0;
    virtual void updatePaintedSections() = 0;
    // Refreshes the cell counts of the dialogs that show them.
    virtual void updateCells() = 0;

    // Preselects the grid named by the "sgrid" argument; needs the widgets of build_shell.
    void init(Orvane::ICommandStub* stub);

    Orvane::SGrid* get_sgrid() const { return sgrid_; }
    Orvane::XMShell* shell() const { return shell_; }
    Orvane::OQGObjSelector* grid_selector() const { return grid_selector_; }
    QLineEdit* new_name_edit() const { return new_name_edit_; }
    const QString& new_grid_name() const { return new_grid_name_; }
    bool paint() const { return paint_; }

    QWidget* build_selector(QWidget* parent);
    void build_extension(QWidget* parent, QVBoxLayout* layout);
    void add_widget_to_extension(QWidget* w);
    void update_sgrid();
    // Name, grid text and grid, as the dialogs that chain several commands need them.
    bool check();
    void unPaintSections();

  protected slots:
    virtual void on_sgrid_name_changed();
    void cancel();
    void on_ok();
    virtual void on_help() = 0;
    virtual bool process() = 0;
    void show_extension(bool on);
    void setNewGridName(const QString& name);
    void set_paint(bool on);
    virtual void set_region(bool on);
    virtual void set_properties(bool on);

  protected:
    virtual bool build_box(QWidget* parent, QVBoxLayout* layout) = 0;
    virtual bool update_axis_edt() = 0;

    // The window recipe shared by all the dialogs: header, body (build_box), button row, shell.
    Orvane::XMShell* build_window(QWidget* content, const QString& title,
                                  const QString& description, const std::string& shell_name);
    // Body pieces shared by the dialogs: the "Name" row (the new-name line edit), the axis row
    // ("Axis I", "Axis J", "Axis K"), a check box row, the "Graphic Attributes" group with the
    // "Show selected sections" check box.
    void build_name_row(QWidget* parent, QLayout* layout);
    QComboBox* build_axis_row(QWidget* parent, QLayout* layout);
    static QCheckBox* add_check_row(QWidget* parent, QLayout* layout, const QString& text,
                                    const QString& tip, bool on);
    void build_graphic_attributes(QWidget* parent, QLayout* layout);
    // The rows the two section dialogs share in "Stratigraphic Grid Definition": name, grid
    // selector, axis row (returned), "Copy properties" (off) and "Copy regions".
    QComboBox* build_definition_rows(QWidget* frame, QLayout* layout, bool copy_regions_on);
    // The source grid's node count along the axis of that label; 0 for another label.
    long node_count(const QString& axis_label) const;

    // The new name is written bare into commands: it must be one token.
    bool check_name_token() const;
    // With an empty name field, or one still holding the last proposal, proposes a free name
    // made of the source grid's; a typed name is left alone.
    void propose_new_name();
    // Runs the command that makes the grid named in the name field. Once the grid is made the
    // field proposes a free name, so that OK after Apply makes a second grid.
    bool make_new_grid(const std::ostringstream& command);
    // Sets the "*sections" attribute of the selected grid's style to `count` entries (each
    // written as a blank and three numbers) along `axis`, the two other axes off, and redraws.
    void paint_sections(int axis, const std::string& entries, int count);
    // Sets the "*sections" attribute of the selected grid's style to `value` (written as it
    // stands, closing quote and ";" included) and redraws.
    void send_sections_attribute(const std::string& value);

    bool paint_;
    // Set by the dialogs that propose a new name when the source grid changes.
    bool proposes_names_ = false;
    Orvane::SGrid* sgrid_ = nullptr;
    Orvane::OQGObjSelector* grid_selector_ = nullptr;
    QLineEdit* new_name_edit_ = nullptr;
    QString new_grid_name_;
    Orvane::XMShell* shell_ = nullptr;
    // Repeats in the window why an Apply was refused.
    OQApplyMessageLine* message_line_ = nullptr;
    QCheckBox* show_sections_check_ = nullptr;
    QCheckBox* model_info_check_ = nullptr;
    Orvane::StringValue* selection_value_ = nullptr;
    QCheckBox* copy_properties_check_ = nullptr;
    Orvane::OQMultiComboBox* properties_list_ = nullptr;
    SGridObserver* properties_observer_ = nullptr;
    QCheckBox* fault_block_check_ = nullptr;
    QCheckBox* copy_regions_check_ = nullptr;
    Orvane::OQMultiComboBox* regions_list_ = nullptr;
    SGridObserver* regions_observer_ = nullptr;
    QPushButton* advanced_button_ = nullptr;
    QWidget* extension_ = nullptr;
    QVBoxLayout* extension_layout_ = nullptr;
    // I, J, K and total.
    QLabel* current_cells_[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel* new_cells_[4] = {nullptr, nullptr, nullptr, nullptr};
    QSize saved_size_;
    QSize saved_min_size_;
    QSize saved_max_size_;
};

}  // namespace Durvex
