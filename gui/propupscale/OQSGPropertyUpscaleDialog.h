#pragma once
#include <QString>
#include <QWizard>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ICommandStub.h"
#include "Strings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTextEdit;
class QVBoxLayout;
class QWizardPage;

namespace Orvane {
class ICommandStub;
class OQDoubleLineEdit;
class OQGObjContextSelector;
class OQGObjSelector;
class OQIntLineEdit;
class OQMultiComboBox;
class SGrid;
class StringValue;
}  // namespace Orvane

namespace Durvex {

class OQApplyMessageLine;
class SGridObserver;

// The "SGrid Upscale Property" wizard: transfers one property of a fine grid onto a coarse
// grid through a cell mapper and an averaging method, and sends the upscaling command on the
// fine grid. The host creates it, calls dialog() and then init(); it deletes itself on close.
class OQSGPropertyUpscaleDialog : public QWizard {
    Q_OBJECT
  public:
    OQSGPropertyUpscaleDialog();
    ~OQSGPropertyUpscaleDialog() override;

    // Builds the seven pages and shows the wizard.
    QWizard* dialog();
    // Named arguments: "sgrid" preselects the fine grid, "property" one of its properties.
    void init(Orvane::ICommandStub* stub);

  protected:
    // Runs on every page change: the Help button serves as OK on the Summary page.
    virtual void showPage(QWidget* page);

    // Validates the choices in order while writing the command into `cmd`; on the first
    // invalid choice writes its message line into `err` and returns false.
    bool check(std::ostream& err, std::ostream& cmd);
    // Replaces every `from` in `text` by `to`; returns how many were replaced.
    int replace(Orvane::CopyCString& text, char from, char to);
    void update_summary(QTextEdit* view);

    Orvane::SGrid* update_sgrid(QString name);
    void update_mappers();
    void update_method_frame();
    void update_fine_property_frame();
    void update_coarse_property_frame();
    void update_fine_property_list(Orvane::OQGObjContextSelector* box);
    // The fine permeability proposed for one axis of a tensor method; empty for none.
    QString axis_permeability(int axis) const;
    void update_coarse_property_list(Orvane::OQGObjContextSelector* box);

  protected slots:
    void on_method_change(const QString&);
    void on_property_class_change(const QString&);
    void on_fine_sgrid_name_change();
    void on_coarse_sgrid_name_change();
    bool process();
    void accept() override;
    void on_ok();
    void on_help();

  protected:
    Orvane::SGrid* fine_sgrid_ = nullptr;
    Orvane::StringValue* fine_sgrid_value_ = nullptr;
    Orvane::OQGObjSelector* fine_gridSelector_ = nullptr;
    Orvane::OQMultiComboBox* fine_region_cb_ = nullptr;
    QCheckBox* fine_region_check_ = nullptr;
    SGridObserver* fine_region_observer_ = nullptr;

    Orvane::SGrid* coarse_sgrid_ = nullptr;
    Orvane::StringValue* coarse_sgrid_value_ = nullptr;
    Orvane::OQGObjSelector* coarse_gridSelector_ = nullptr;
    Orvane::OQMultiComboBox* coarse_region_cb_ = nullptr;
    QCheckBox* coarse_region_check_ = nullptr;
    SGridObserver* coarse_region_observer_ = nullptr;

    QComboBox* property_class_cb_ = nullptr;
    QComboBox* mapper_cb_ = nullptr;
    QComboBox* method_cb_ = nullptr;
    QLineEdit* power_edit_ = nullptr;
    QWidget* power_frame_ = nullptr;
    QCheckBox* weight_volume_check_ = nullptr;
    QWidget* weight_volume_frame_ = nullptr;
    QCheckBox* weight_property_check_ = nullptr;
    QWidget* weight_property_frame_ = nullptr;
    Orvane::OQGObjContextSelector* weight_property_cb_ = nullptr;
    Orvane::StringValue* weight_property_value_ = nullptr;

    QCheckBox* zero_check_ = nullptr;
    QWidget* zero_frame_ = nullptr;
    Orvane::OQDoubleLineEdit* zero_edit_ = nullptr;
    QCheckBox* neg_check_ = nullptr;
    QWidget* neg_frame_ = nullptr;
    Orvane::OQDoubleLineEdit* neg_edit_ = nullptr;
    QCheckBox* ndv_check_ = nullptr;
    QWidget* ndv_frame_ = nullptr;
    Orvane::OQDoubleLineEdit* ndv_edit_ = nullptr;

    QButtonGroup* boundary_group_ = nullptr;
    QWidget* boundary_frame_ = nullptr;
    QButtonGroup* solver_group_ = nullptr;
    QWidget* solver_frame_ = nullptr;
    QButtonGroup* sampling_group_ = nullptr;
    Orvane::OQIntLineEdit* n_i_edit_ = nullptr;
    Orvane::OQIntLineEdit* n_j_edit_ = nullptr;
    Orvane::OQIntLineEdit* n_k_edit_ = nullptr;
    QWidget* sampling_frame_ = nullptr;

    QWidget* fine_prop_frame_ = nullptr;
    QWidget* coarse_prop_frame_ = nullptr;
    Orvane::OQGObjContextSelector* fine_prop_cb_ = nullptr;
    Orvane::StringValue* fine_prop_value_ = nullptr;
    Orvane::OQGObjContextSelector* coarse_prop_cb_ = nullptr;
    Orvane::StringValue* coarse_prop_value_ = nullptr;
    QWidget* fine_prop_ijk_frame_ = nullptr;
    QWidget* coarse_prop_ijk_frame_ = nullptr;
    Orvane::OQGObjContextSelector* fine_prop_i_cb_ = nullptr;
    Orvane::StringValue* fine_prop_i_value_ = nullptr;
    Orvane::OQGObjContextSelector* coarse_prop_i_cb_ = nullptr;
    Orvane::StringValue* coarse_prop_i_value_ = nullptr;
    Orvane::OQGObjContextSelector* fine_prop_j_cb_ = nullptr;
    Orvane::StringValue* fine_prop_j_value_ = nullptr;
    Orvane::OQGObjContextSelector* coarse_prop_j_cb_ = nullptr;
    Orvane::StringValue* coarse_prop_j_value_ = nullptr;
    Orvane::OQGObjContextSelector* fine_prop_k_cb_ = nullptr;
    Orvane::StringValue* fine_prop_k_value_ = nullptr;
    Orvane::OQGObjContextSelector* coarse_prop_k_cb_ = nullptr;
    Orvane::StringValue* coarse_prop_k_value_ = nullptr;

    QCheckBox* create_region_check_ = nullptr;
    QCheckBox* fault_check_ = nullptr;
    QWidget* summary_page_ = nullptr;
    QTextEdit* summary_edit_ = nullptr;
    // Repeats on the Summary page why an Apply was refused.
    OQApplyMessageLine* message_line_ = nullptr;
    Orvane::CString help_topic_;

  private:
    QWizardPage* add_wizard_page(const char* title, QVBoxLayout*& layout);
    void build_grid_page();
    void build_mapping_page();
    void build_method_page();
    void build_property_page();
    void build_preprocessing_page();
    void build_postprocessing_page();
    void build_summary_page();
    // One grid's selector and its "Use Regions" row.
    void build_grid_rows(QWidget* page, QVBoxLayout* layout, const QString& title,
                         const QString& tip, Orvane::StringValue* value,
                         Orvane::OQGObjSelector*& selector, QCheckBox*& check,
                         Orvane::OQMultiComboBox*& regions, SGridObserver*& observer);
    void fill_methods();
    // The window's minimum size follows the rows the current page shows.
    void fit_to_page();

    bool is_class(const std::string& type) const;
    bool is_method(const std::string& type) const;
    bool method_in(const std::vector<std::string>& group) const;
    // Writes `text` into the command when it is one token; otherwise the message names `what`.
    bool write_word(std::ostream& err, std::ostream& cmd, const std::string& text,
                    const char* what);
    // The selected region names joined into one word, or "everywhere".
    std::string region_word(QCheckBox* check, Orvane::OQMultiComboBox* regions);
    // After the command ran: the "Upscaling QC..." button, shown while its coarse property exists.
    void offer_quality_check(const std::string& command);
    std::optional<Orvane::ICommandStub> quality_check_args_;
};

}  // namespace Durvex
