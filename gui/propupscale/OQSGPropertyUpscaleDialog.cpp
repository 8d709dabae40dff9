/*
 * Runs a wizard that gathers the choices for upscaling a grid property and turns them into one
 * host command. dialog() builds and shows the pages, after which init can preselect a grid and a
 * property. A change of grid, property type or method refills the lists and shows or hides the
 * rows that depend on it. check reads and validates the widgets and writes the command text; the
 * summary page uses it as a dry run, and process executes the result. After a successful run the
 * wizard can offer a comparison of the new property with the fine one.
 */
#include "OQSGPropertyUpscaleDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWizardPage>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <sstream>

#include "COSUri.h"
#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_gui_init.h"
#include "FactoryLib.h"
#include "GridObjCellMapper.h"
#include "GridObjUpscaler.h"
#include "ICommandStub.h"
#include "Logger.h"
#include "OQApplyMessageLine.h"
#include "OQDoubleLineEdit.h"
#include "OQGObjContextSelector.h"
#include "OQGObjSelector.h"
#include "OQIntLineEdit.h"
#include "OQMultiComboBox.h"
#include "OQUpscalingQcDialog.h"
#include "SGrid.h"
#include "SGridCellMapper.h"
#include "SGridObserver.h"
#include "UpscaleMethodGroups.h"
#include "UpscalerFactories.h"
#include "UpscalerTypes.h"
#include "Value.h"
#include "XMHelpManager.h"

namespace Durvex {

namespace {

// Names this source in the internal error that init raises for a missing widget.
const char* const source_name = "xmpropertyupscale";

// Help topics of pages 1 to 6; the Summary page keeps the topic of the page shown before.
const char* const page_topics[] = {
    "dox_SGridUpscalePropertyDialog",      "dox_SGridUpscalePropMappingMethod",
    "dox_SGridUpscalePropUpscalingMethod", "dox_SGridUpscalePropertyDefinitions",
    "dox_SGridUpscalePropPreprocessing",   "dox_SGridUpscalePropPostProcessing",
};

// A text the user typed or chose, shown as typed in the rich-text summary.
QString shown(const QString& text) {
    // Without the escape, an angle bracket or ampersand in a grid or property name would be read
    // as markup and part of the name would vanish from the summary.
    return text.toHtmlEscaped();
}

// The tri-state middle position counts as on.
bool is_on(const QCheckBox* check) {
    return check->checkState() != Qt::Unchecked;
}

// The row always gets a QHBoxLayout without margins. Callers rely on that type when they cast
// row->layout() to add stretches, and hiding the returned widget hides the whole row.
QWidget* new_row(QWidget* parent, QBoxLayout* layout) {
    auto* row = new QWidget(parent);
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row);
    return row;
}

QLabel* new_label(QWidget* parent, const QString& text, const QString& tip = {}) {
    auto* label = new QLabel(text, parent);
    if (!tip.isEmpty()) label->setToolTip(tip);
    return label;
}

// The widgets that lead the rows of a page take one width, so that the fields after them
// start at one x.
void same_width(std::initializer_list<QWidget*> leading) {
    // Two passes are needed, since the widest hint is known only after all widgets were asked.
    // Hints of 60, 90 and 75 give all three a minimum of 90.
    int width = 0;
    for (QWidget* w : leading) width = std::max(width, w->sizeHint().width());
    for (QWidget* w : leading) w->setMinimumWidth(width);
}

// A titled group of exclusive radio buttons, ids in insertion order, laid out in `columns`.
QGroupBox* new_radio_group(QWidget* parent, const QString& title, int columns, QButtonGroup*& group,
                           const std::vector<std::pair<QString, QString>>& buttons) {
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    group = new QButtonGroup(box);
    group->setExclusive(true);
    // The ids are more than positions: check reads them back as command values, so a new order of
    // buttons changes what is run. The same id places the button; with 3 columns, id 2 stands in
    // row 0, column 2.
    for (int id = 0; id < int(buttons.size()); ++id) {
        auto* radio = new QRadioButton(buttons[id].first, box);
        radio->setToolTip(buttons[id].second);
        group->addButton(radio, id);
        grid->addWidget(radio, id / columns, id % columns);
    }
    // Preselecting the first button means checkedId() is a real id from the start. It also
    // requires that the list of buttons is not empty.
    group->button(0)->setChecked(true);
    return box;
}

}  // namespace

// Only the shared string values are made here. The widgets follow in dialog(), so anything that
// touches a selector, init included, has to come after that call.
OQSGPropertyUpscaleDialog::OQSGPropertyUpscaleDialog()
    : QWizard(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setModal(false);
    // Qt deletes the wizard once it closes, so it must be created with new, and a pointer to it
    // must not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // The dialog takes one reference on each value and gives it back in the destructor. A value
    // added to this list must be added to the one there too.
    for (Orvane::StringValue** value :
         {&fine_sgrid_value_, &coarse_sgrid_value_, &weight_property_value_, &fine_prop_value_,
          &coarse_prop_value_, &fine_prop_i_value_, &coarse_prop_i_value_, &fine_prop_j_value_,
          &coarse_prop_j_value_, &fine_prop_k_value_, &coarse_prop_k_value_}) {
        *value = new Orvane::StringValue();
        (*value)->ref();
    }
}

OQSGPropertyUpscaleDialog::~OQSGPropertyUpscaleDialog() {
    // The region boxes are child widgets and still exist while this body runs, so each observer
    // goes before the box it was given.
    delete fine_region_observer_;
    delete coarse_region_observer_;
    // The widgets hold their own references and release them when Qt deletes them.
    for (Orvane::StringValue* value :
         {fine_sgrid_value_, coarse_sgrid_value_, weight_property_value_, fine_prop_value_,
          coarse_prop_value_, fine_prop_i_value_, coarse_prop_i_value_, fine_prop_j_value_,
          coarse_prop_j_value_, fine_prop_k_value_, coarse_prop_k_value_})
        value->unref();
}

// The order of the builders is the order of the pages, which page_topics follows for the help. The
// method page must also come before the property page, because the default coarse name depends on
// the property type chosen there.
QWizard* OQSGPropertyUpscaleDialog::dialog() {
    // One button serves two purposes: it is Help on the first pages, and showPage turns it into OK
    // on the summary page.
    setOption(QWizard::HaveHelpButton, true);
    build_grid_page();
    build_mapping_page();
    build_method_page();
    build_property_page();
    build_preprocessing_page();
    build_postprocessing_page();
    build_summary_page();

    // The finish button ends in accept(), which is overridden here to run the command without
    // closing, hence the label Apply.
    setButtonText(QWizard::FinishButton, tr("Apply"));
    button(QWizard::FinishButton)->setToolTip(tr("Apply (leave window open)"));
    button(QWizard::CancelButton)->setToolTip(tr("Cancel (close window)"));
    setWindowTitle(tr("SGrid Upscale Property"));
    // Connected before show(), because showing the wizard enters its first page and showPage must
    // already set up the help button and its topic.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) { showPage(page(id)); });
    // The arguments come from the last command that ran. The test covers the state in which there
    // is nothing to compare.
    connect(this, &QWizard::customButtonClicked, this, [this](int which) {
        if (which == QWizard::CustomButton1 && quality_check_args_)
            OQUpscalingQcDialog::open(*quality_check_args_);
    });

    show();
    fit_to_page();
    // The selectors may already hold a grid when they appear, so both handlers run once by hand.
    // update_mappers needs both grids, so the mapper list is complete only after the second call.
    on_fine_sgrid_name_change();
    on_coarse_sgrid_name_change();
    return this;
}

// The untranslated title becomes the object name, so the page can be found under the same name in
// any language. The page's layout goes back through the reference parameter for the caller to
// fill.
QWizardPage* OQSGPropertyUpscaleDialog::add_wizard_page(const char* title, QVBoxLayout*& layout) {
    auto* page = new QWizardPage(this);
    page->setObjectName(title);
    page->setTitle(tr(title));
    layout = new QVBoxLayout(page);
    addPage(page);
    return page;
}

// Builds the rows of either grid. The widgets and the observer are returned through references to
// the dialog's members, so one function serves the fine and the coarse side.
void OQSGPropertyUpscaleDialog::build_grid_rows(
    QWidget* page, QVBoxLayout* layout, const QString& title, const QString& tip,
    Orvane::StringValue* value, Orvane::OQGObjSelector*& selector, QCheckBox*& check,
    Orvane::OQMultiComboBox*& regions, SGridObserver*& observer) {
    selector = new Orvane::OQGObjSelector(page, "SGrid");
    selector->build(title, value, true, true);
    selector->setToolTip(tip);
    layout->addWidget(selector);

    QWidget* row = new_row(page, layout);
    // The selector above spaces its label and box by 4: the regions box starts where its
    // list does.
    row->layout()->setSpacing(selector->layout()->spacing());
    check = new QCheckBox(tr("Use Regions"), row);
    check->setToolTip(tr("Toggle to restrict the computation\n on some regions of the grid only"));
    regions = new Orvane::OQMultiComboBox(row, true);
    regions->setToolTip(tr("Name regions where computation is performed"));
    // Starts disabled to match the unticked check box; the connection below keeps the two in step.
    // The box keeps its text while disabled, and region_word ignores that text until the check is
    // on.
    regions->setEnabled(false);
    row->layout()->addWidget(check);
    static_cast<QHBoxLayout*>(row->layout())->addWidget(regions, 1);
    connect(check, &QCheckBox::toggled, regions, &QWidget::setEnabled);
    // Bound to this region box. The grid handlers tell it the grid's name through update_gobj
    // whenever another grid is chosen.
    observer = new SGridObserver(regions, "regions_plus", "region_0", false, true, false);
}

void OQSGPropertyUpscaleDialog::build_grid_page() {
    QVBoxLayout* layout = nullptr;
    QWizardPage* page = add_wizard_page("Stratigraphic Grid Definitions", layout);
    build_grid_rows(page, layout, tr("Fine SGrid"),
                    tr("Select the fine stratigraphic grid you want to upscale."),
                    fine_sgrid_value_, fine_gridSelector_, fine_region_check_, fine_region_cb_,
                    fine_region_observer_);
    connect(fine_gridSelector_, &Orvane::OQGObjSelector::selectionChanged, this,
            &OQSGPropertyUpscaleDialog::on_fine_sgrid_name_change);
    build_grid_rows(page, layout, tr("Coarse SGrid"),
                    tr("Select the coarse stratigraphic grid you want to upscale to."),
                    coarse_sgrid_value_, coarse_gridSelector_, coarse_region_check_,
                    coarse_region_cb_, coarse_region_observer_);
    connect(coarse_gridSelector_, &Orvane::OQGObjSelector::selectionChanged, this,
            &OQSGPropertyUpscaleDialog::on_coarse_sgrid_name_change);
    // All four leading widgets go in one call, so that the fine and the coarse rows share the same
    // left edge for their fields.
    same_width({fine_gridSelector_->label(), fine_region_check_, coarse_gridSelector_->label(),
                coarse_region_check_});
    layout->addStretch();
}

void OQSGPropertyUpscaleDialog::build_mapping_page() {
    QVBoxLayout* layout = nullptr;
    QWizardPage* page = add_wizard_page("Mapping Method Definition", layout);
    const QString tip =
        tr("Choose the way the cells will be associated between the fine grid and the coarse "
           "grid.\n") +
        tr("-> geometric: the XYZ location of the cells is used as reference.\n") +
        tr("             It searches, for each coarse cell, the fines cells whose center\n") +
        tr("             is included in this coarse cell. This allows upscaling between "
           "geometrically\n") +
        tr("             independent grids but have the drawbacks of not respecting the layer "
           "information.\n") +
        tr("-> parametric: the IJK index of the cells is used as reference.\n") +
        tr("             It simply maps the I,J,K of one grid with the I,J,K of the other "
           "grid,\n") +
        tr("             without caring about the location of the cells. This method requires "
           "that the two grids\n") +
        tr("             are based on the same areal gridding and contains meta model "
           "information.\n") +
        tr("-> stratigraphic: the XYK index of the cells is used as reference.\n") +
        tr("             It use a geometric (XYZ) like approach to identify areally the columns "
           "(XY)\n") +
        tr("             which will be used for a given coarse cell, but in the K direction,\n") +
        tr("             the algorithm will ensure that cells belonging to the right layer will "
           "be used.\n") +
        tr("             This method requires that the two grids contains meta model "
           "information.\n") +
        tr("-> k-constrained geometric: geometric mapping with a filter on K.\n") +
        tr("             The algorithm will ensure that cells belonging to the right layer will "
           "be used.\n") +
        tr("             This method requires that the two grids contains meta model "
           "information.\n");
    QWidget* row = new_row(page, layout);
    row->layout()->addWidget(new_label(row, tr("Mapper"), tip));
    mapper_cb_ = new QComboBox(row);
    mapper_cb_->setEditable(false);
    mapper_cb_->setInsertPolicy(QComboBox::NoInsert);
    mapper_cb_->setToolTip(tip);
    row->layout()->addWidget(mapper_cb_);
    Orvane::COSNameList names;
    // No grid is known yet, so the list is asked for without a family. update_mappers replaces it
    // with the mappers that suit the two grids once both are chosen.
    GridObjCellMapper::mapper_list_names(names, Orvane::CString());
    // The factory names are paths. The last part is what the list shows and what check later
    // writes after the mapper keyword.
    for (const std::string& name : names)
        mapper_cb_->addItem(tr(Orvane::PathName::basename(name).c_str()));

    fault_check_ = new QCheckBox(tr("Do not upscale across faults"), page);
    fault_check_->setToolTip(
        tr("Check precisely around the faults. If the grids geometries are too \ndifferent, this "
           "flag is set automatically to off."));
    // On by default, so the command asks for fault management unless the user unticks it.
    fault_check_->setChecked(true);
    layout->addWidget(fault_check_);
    layout->addStretch();
}

void OQSGPropertyUpscaleDialog::build_method_page() {
    QVBoxLayout* layout = nullptr;
    QWizardPage* page = add_wizard_page("Upscaling Method Definition", layout);

    QWidget* row = new_row(page, layout);
    QLabel* class_label = nullptr;
    const QString class_tip = tr("Choose the type of property you want to upscale:\n") +
                              tr("-static e.g. porosity\n-dynamic e.g. permeability\n-discrete "
                                 "e.g. facies");
    class_label = new_label(row, tr("Property Type"), class_tip);
    row->layout()->addWidget(class_label);
    property_class_cb_ = new QComboBox(row);
    property_class_cb_->setEditable(false);
    property_class_cb_->setToolTip(class_tip);
    // The items are the translated type names. is_class compares against the same translation, so
    // a type listed in another way would no longer be recognised.
    for (const std::string& type : {PorosityUpscalerType::type(), PermeabilityUpscalerType::type(),
                                    IndicatorUpscalerType::type()})
        property_class_cb_->addItem(tr(type.c_str()));
    // The first entry is porosity, and the default coarse property name set on the next page
    // follows from it.
    property_class_cb_->setCurrentIndex(0);
    static_cast<QHBoxLayout*>(row->layout())->addWidget(property_class_cb_, 1);
    // textActivated comes only from a user's choice, not from changes made in code. Code that
    // changes the type or refills the methods therefore has to update the dependent rows itself.
    connect(property_class_cb_, &QComboBox::textActivated, this,
            &OQSGPropertyUpscaleDialog::on_property_class_change);

    row = new_row(page, layout);
    const QString method_tip = tr("Describe how the property will be upscaled inside each cell.");
    QLabel* method_label = new_label(row, tr("Method "), method_tip);
    row->layout()->addWidget(method_label);
    same_width({class_label, method_label});
    method_cb_ = new QComboBox(row);
    method_cb_->setEditable(false);
    method_cb_->setToolTip(method_tip);
    static_cast<QHBoxLayout*>(row->layout())->addWidget(method_cb_, 1);
    // Reads the current property type, so it has to run after the type box was filled.
    fill_methods();
    connect(method_cb_, &QComboBox::textActivated, this,
            &OQSGPropertyUpscaleDialog::on_method_change);

    power_frame_ = new_row(page, layout);
    const QString power_tip = tr("Power value of the averaging method.");
    auto* power_layout = static_cast<QHBoxLayout*>(power_frame_->layout());
    power_layout->addWidget(new_label(power_frame_, tr("Power value"), power_tip));
    power_layout->addStretch();
    power_edit_ = new QLineEdit(tr("1"), power_frame_);
    power_edit_->setToolTip(power_tip);
    power_layout->addWidget(power_edit_);
    // Hidden until the power method is chosen. The field still counts while hidden: check writes
    // its text, 1 unless changed, for porosity and permeability whatever the method is.
    power_frame_->hide();

    weight_volume_frame_ = new_row(page, layout);
    weight_volume_check_ = new QCheckBox(tr("Weighted by cell volume"), weight_volume_frame_);
    weight_volume_check_->setToolTip(
        tr("The contribution of each cell will be weighted by its volume."));
    weight_volume_frame_->layout()->addWidget(weight_volume_check_);

    // The check box and the selector stand in two rows of one frame, so that update_method_frame
    // can hide or show them together.
    weight_property_frame_ = new QWidget(page);
    auto* weight_layout = new QVBoxLayout(weight_property_frame_);
    weight_layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(weight_property_frame_);
    weight_property_check_ =
        new QCheckBox(tr("Weighted by product of fine grid properties:"), weight_property_frame_);
    weight_property_check_->setToolTip(
        tr("The contribution of each cell will be weighted by product of properties of the cell"));
    weight_layout->addWidget(weight_property_check_);
    row = new_row(weight_property_frame_, weight_layout);
    // Several properties can be named here; check joins them with plus signs into one word for the
    // command. The context is the value that holds the fine grid's name, so the names offered
    // belong to that grid.
    weight_property_cb_ = new Orvane::OQGObjContextSelector(row, true);
    weight_property_cb_->build(tr("Properties"), fine_sgrid_value_, "properties1d",
                               weight_property_value_, true);
    const QString weight_tip = tr("Choose the property you want to use for weight");
    weight_property_cb_->setToolTip(weight_tip);
    weight_property_cb_->label()->setToolTip(weight_tip);
    // The box and its label start disabled to match the unticked check box, and the two
    // connections below switch both.
    weight_property_cb_->setEnabled(false);
    weight_property_cb_->label()->setEnabled(false);
    row->layout()->addWidget(weight_property_cb_->label());
    static_cast<QHBoxLayout*>(row->layout())->addWidget(weight_property_cb_, 1);
    connect(weight_property_check_, &QCheckBox::toggled, weight_property_cb_, &QWidget::setEnabled);
    connect(weight_property_check_, &QCheckBox::toggled, weight_property_cb_->label(),
            &QWidget::setEnabled);

    sampling_frame_ = new_row(page, layout);
    // The ids go into the command as the manual_sampling value: 0 is adaptive, 1 is fixed. The
    // group is laid out in three columns although it has two buttons, so that the three axis
    // fields fit below them.
    QGroupBox* sampling =
        new_radio_group(sampling_frame_, tr("Sampling"), 3, sampling_group_,
                        {{tr("Adaptive"), tr("The sampling will be automatically determined and "
                                             "will not exceed the amount specified below.")},
                         {tr("Fixed"), tr("The sampling will be fixed to the values specified "
                                          "below.")}});
    auto* sampling_grid = static_cast<QGridLayout*>(sampling->layout());
    // The buttons fill columns 0 and 1 of the first row. Empty labels fill the free cells, so the
    // caption takes row 1 and the axis fields take row 2.
    sampling_grid->addWidget(new_label(sampling, QString()), 0, 2);
    sampling_grid->addWidget(new_label(sampling, tr("Max sampling:")), 1, 0);
    sampling_grid->addWidget(new_label(sampling, QString()), 1, 1);
    sampling_grid->addWidget(new_label(sampling, QString()), 1, 2);
    const std::pair<QString, QString> axes[] = {
        {tr(" along I:"), tr("Number of subdivisions of one coarse cell in I direction.")},
        {tr(" along J:"), tr("Number of subdivisions of one coarse cell in J direction.")},
        {tr(" along K:"), tr("Number of subdivisions of one coarse cell in K direction.")},
    };
    // Pointers to the members let the loop store each new field in its place. The order must match
    // the axes above, I, J, K.
    Orvane::OQIntLineEdit** edits[] = {&n_i_edit_, &n_j_edit_, &n_k_edit_};
    for (int axis = 0; axis < 3; ++axis) {
        auto* cell = new QWidget(sampling);
        auto* cell_layout = new QHBoxLayout(cell);
        cell_layout->setContentsMargins(0, 0, 0, 0);
        cell_layout->addWidget(new_label(cell, axes[axis].first, axes[axis].second));
        auto* edit = new Orvane::OQIntLineEdit(cell, 3);
        edit->setMaximumWidth(60);
        edit->setToolTip(axes[axis].second);
        cell_layout->addWidget(edit);
        *edits[axis] = edit;
        sampling_grid->addWidget(cell, 2, axis);
    }
    sampling_frame_->layout()->addWidget(sampling);
    sampling_frame_->hide();

    // The ids matter to check and to update_summary: 0 is confined, 1 is K-confined and 2 is
    // unconfined.
    boundary_frame_ = new_row(page, layout);
    boundary_frame_->layout()->addWidget(new_radio_group(
        boundary_frame_, "Boundary Conditions", 3, boundary_group_,
        {{tr("Confined"), tr("Confined mode will output a diagonal tensor (II, JJ, KK)")},
         {tr("K-Confined"), tr("K-Confined mode will output in addition IJ term. The tensor is "
                               "symmetric (II, IJ, JJ, KK)")},
         {tr("Unconfined"),
          tr("Unconfined mode will output a symmetric tensor (II, IJ, IK, JJ, JK ,KK)")}}));
    boundary_frame_->hide();

    // The id is written as the value of the exact keyword, so the approximate solver must stay
    // first with id 0 and the direct one second with id 1.
    solver_frame_ = new_row(page, layout);
    solver_frame_->layout()->addWidget(new_radio_group(
        solver_frame_, "Method", 2, solver_group_,
        {{tr("Fast/Approximated"),
          tr("Solve the pressure field with a Conjugate Gradient method: fast but approximated.")},
         {tr("Slow/Exact"),
          tr("Solve the pressue fiels with a Direct Method: slow but accurated.")}}));
    solver_frame_->hide();
    layout->addStretch();
}

void OQSGPropertyUpscaleDialog::build_property_page() {
    QVBoxLayout* layout = nullptr;
    QWizardPage* page = add_wizard_page("Property Definitions", layout);

    // A selector of the grid's properties with its label and tool tip, added to `row`.
    auto add_selector = [](QWidget* row, Orvane::OQGObjContextSelector*& box, const QString& label,
                           Orvane::StringValue* context, Orvane::StringValue* value, bool editable,
                           const QString& tip) {
        box = new Orvane::OQGObjContextSelector(row, false);
        box->build(label, context, "properties1d", value, editable);
        box->setToolTip(tip);
        box->label()->setToolTip(tip);
        row->layout()->addWidget(box->label());
        static_cast<QHBoxLayout*>(row->layout())->addWidget(box, 1);
    };
    // Describes one grid's half of the page. The reference members let the loop below create
    // widgets straight into the dialog's fields, so both halves are built by the same code.
    struct Side {
        QWidget*& frame;
        QWidget*& ijk_frame;
        Orvane::OQGObjContextSelector*& one;
        Orvane::StringValue* one_value;
        Orvane::OQGObjContextSelector** ijk[3];
        Orvane::StringValue* ijk_values[3];
        Orvane::StringValue* context;
        bool editable;
        QString label, along, tip;
        QString ijk_tips[3];
    };
    // The coarse boxes name a property to write: the user types a name of his own or keeps a
    // default, so they are editable and not refilled with the coarse grid's properties (which
    // would silently make an existing property the output).
    const Side sides[] = {
        {fine_prop_frame_,
         fine_prop_ijk_frame_,
         fine_prop_cb_,
         fine_prop_value_,
         {&fine_prop_i_cb_, &fine_prop_j_cb_, &fine_prop_k_cb_},
         {fine_prop_i_value_, fine_prop_j_value_, fine_prop_k_value_},
         fine_sgrid_value_,
         true,
         tr("Fine SGrid Property"),
         tr("Fine SGrid Property along:"),
         tr("Choose the property you want to upscale from."),
         {tr("Choose the property you want to upscale along I."),
          tr("Choose the property you want to upscale along J."),
          tr("Choose the property you want to upscale along K.")}},
        {coarse_prop_frame_,
         coarse_prop_ijk_frame_,
         coarse_prop_cb_,
         coarse_prop_value_,
         {&coarse_prop_i_cb_, &coarse_prop_j_cb_, &coarse_prop_k_cb_},
         {coarse_prop_i_value_, coarse_prop_j_value_, coarse_prop_k_value_},
         nullptr,
         true,
         tr("Coarse SGrid Property"),
         tr("Coarse SGrid Property along:"),
         tr("Choose the upscaled property name."),
         {tr("Choose the upscaled property name along I."),
          tr("Choose the upscaled property name along J."),
          tr("Choose the upscaled property name along K.")}},
    };
    const QString axis_labels[] = {tr(" I"), tr(" J"), tr(" K")};
    // Each side gets two frames for the same choice, one with a single property and one with three
    // along I, J and K. The update functions show one of them at a time.
    for (const Side& side : sides) {
        side.frame = new_row(page, layout);
        add_selector(side.frame, side.one, side.label, side.context, side.one_value, side.editable,
                     side.tip);

        side.ijk_frame = new QWidget(page);
        auto* ijk_layout = new QVBoxLayout(side.ijk_frame);
        ijk_layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(side.ijk_frame);
        ijk_layout->addWidget(new_label(side.ijk_frame, side.along));
        QWidget* row = new_row(side.ijk_frame, ijk_layout);
        for (int axis = 0; axis < 3; ++axis)
            add_selector(row, *side.ijk[axis], axis_labels[axis], side.context,
                         side.ijk_values[axis], side.editable, side.ijk_tips[axis]);
        // The page opens with the single property, which suits porosity, the type selected at the
        // start.
        side.ijk_frame->hide();
    }
    same_width({fine_prop_cb_->label(), coarse_prop_cb_->label()});
    coarse_prop_cb_->insert_item(tr("porosity"));
    // An empty text or the default "porosity" counts as not chosen by the user, so this rebuilds
    // the list with porosity as its selected entry.
    update_coarse_property_list(coarse_prop_cb_);
    layout->addStretch();
}

void OQSGPropertyUpscaleDialog::build_preprocessing_page() {
    QVBoxLayout* layout = nullptr;
    QWizardPage* page = add_wizard_page("Pre-Processing", layout);
    // Binds a row's texts to the dialog members it fills, so the three treatments of zero,
    // negative and no-data values are built alike.
    struct Row {
        QWidget*& frame;
        QCheckBox*& check;
        Orvane::OQDoubleLineEdit*& edit;
        QString text, check_tip, edit_tip;
    };
    const Row rows[] = {
        {zero_frame_, zero_check_, zero_edit_, tr("Set 0 values to "),
         tr("0 Values will be treated as the value specified (if the method allows it), "
            "otherwise:\n") +
             tr("-it will be ignored for static property\n") +
             tr("-it will be set to epsilon for dynamic property"),
         tr("Value which replace 0.")},
        {neg_frame_, neg_check_, neg_edit_, tr("Set negative values to "),
         tr("0 and negative Values will be treated as the value specified (if the method allows "
            "it), otherwise:\n") +
             tr("-it will be ignored for static property\n") +
             tr("-it will be set to epsilon for dynamic property"),
         tr("Value which replace negative values.")},
        {ndv_frame_, ndv_check_, ndv_edit_, tr("Set no-data values to "),
         tr("No Data Value will be treated as the value specified (if the method allows it), "
            "otherwise:\n") +
             tr("-it will be ignored for static property\n") +
             tr("-it will be filled with mean of cells around for dynamic property"),
         tr("Value which replace the No Data Value.")},
    };
    for (const Row& r : rows) {
        r.frame = new_row(page, layout);
        auto* row_layout = static_cast<QHBoxLayout*>(r.frame->layout());
        r.check = new QCheckBox(r.text, r.frame);
        r.check->setToolTip(r.check_tip);
        row_layout->addWidget(r.check);
        row_layout->addStretch();
        r.edit = new Orvane::OQDoubleLineEdit(r.frame, 0.0001);
        r.edit->setMaximumWidth(60);
        r.edit->setToolTip(r.edit_tip);
        // The value can be edited only while its box is ticked, which is also the only case in
        // which check reads it.
        r.edit->setEnabled(false);
        row_layout->addWidget(r.edit);
        connect(r.check, &QCheckBox::toggled, r.edit, &QWidget::setEnabled);
    }
    layout->addStretch();
}

void OQSGPropertyUpscaleDialog::build_postprocessing_page() {
    QVBoxLayout* layout = nullptr;
    QWizardPage* page = add_wizard_page("Post-Processing", layout);
    // Goes into the command as create_region_if_problems.
    create_region_check_ = new QCheckBox(tr("Create region containing problematic cells"), page);
    create_region_check_->setToolTip(
        tr("If there is some cells requiring some backup computation, or\nfor which the value "
           "cannot be computed, create a region and add them to it."));
    layout->addWidget(create_region_check_);
    layout->addStretch();
}

void OQSGPropertyUpscaleDialog::build_summary_page() {
    QVBoxLayout* layout = nullptr;
    QWizardPage* page = add_wizard_page("Summary", layout);
    // Kept so that showPage can recognise this page, refresh its text and turn the help button
    // into OK.
    summary_page_ = page;
    summary_edit_ = new QTextEdit(page);
    summary_edit_->setReadOnly(true);
    layout->addWidget(summary_edit_, 1);
    // Apply is on this page only: its refusals are shown here.
    message_line_ = new OQApplyMessageLine(page);
    layout->addWidget(message_line_);
    // Marks the page as one on which the wizard may finish, so that the finish button appears
    // here.
    page->setFinalPage(true);
}

// Preselects the fine grid and its property from the host's arguments. Each argument is optional:
// without a known grid nothing changes, and without a known property only the grid is set.
void OQSGPropertyUpscaleDialog::init(Orvane::ICommandStub* stub) {
    const std::pair<const void*, const char*> needed[] = {
        {fine_gridSelector_, "fine_gridSelector_"}, {fine_prop_cb_, "fine_prop_cb_"},
        {fine_prop_i_cb_, "fine_prop_i_cb_"},       {fine_prop_j_cb_, "fine_prop_j_cb_"},
        {fine_prop_k_cb_, "fine_prop_k_cb_"},
    };
    // Stops at the first missing widget and reports it by name. The pages create these widgets, so
    // the test fails when init comes before dialog().
    for (int i = 0; i < 5; ++i)
        if (!needed[i].first) {
            Orvane::Orvane_assert_internal_error(source_name, 109 + i, "Pointer is nil: %1\n",
                                                 needed[i].second);
            return;
        }
    std::string grid_name;
    if (!stub || !stub->get("sgrid", grid_name)) return;
    Orvane::SGrid* grid = Orvane::DarezerLib::instance()->find_sgrid(grid_name);
    if (!grid) return;
    fine_gridSelector_->setCurrentText(QString::fromStdString(grid_name));
    std::string property;
    if (!stub->get("property", property)) return;
    // The property may arrive as a longer path. Only the part that names the property within the
    // grid is looked up and shown.
    const std::string name = Orvane::COSUri(property).sub_object_name();
    if (!grid->find_property(name)) return;
    // The name goes into the single box and into all three axis boxes, so it is there whichever of
    // the two frames the method shows.
    for (Orvane::OQGObjContextSelector* box :
         {fine_prop_cb_, fine_prop_i_cb_, fine_prop_j_cb_, fine_prop_k_cb_})
        box->setSelectedTexts({QString::fromStdString(name)});
}

// Runs each time the wizard enters a page. It gives the help button its text and its action, and
// on the other pages stores the topic that on_help opens.
void OQSGPropertyUpscaleDialog::showPage(QWidget* page) {
    fit_to_page();
    QAbstractButton* help = button(QWizard::HelpButton);
    if (page == summary_page_) {
        // Written anew at each visit, because going back and changing a choice would leave an
        // earlier text out of date.
        update_summary(summary_edit_);
        setButtonText(QWizard::HelpButton, tr("OK"));
        help->setToolTip(tr("Apply (close window)"));
        // The old action has to go before the new one is added, otherwise one click would open the
        // help and also run the command. UniqueConnection keeps repeated visits from adding the
        // same action twice, which would run the command twice on one click.
        disconnect(help, &QAbstractButton::clicked, this, &OQSGPropertyUpscaleDialog::on_help);
        connect(help, &QAbstractButton::clicked, this, &OQSGPropertyUpscaleDialog::on_ok,
                Qt::UniqueConnection);
        return;
    }
    setButtonText(QWizard::HelpButton, tr("Help"));
    help->setToolTip(tr("Launch help"));
    disconnect(help, &QAbstractButton::clicked, this, &OQSGPropertyUpscaleDialog::on_ok);
    connect(help, &QAbstractButton::clicked, this, &OQSGPropertyUpscaleDialog::on_help,
            Qt::UniqueConnection);
    // Page ids rise in the order in which the pages were added, so a page's position in this list
    // is its index in page_topics. The method page is third and takes entry 2. A page that is not
    // found leaves the index at 7, past the six topics, and falls back on the first.
    const QList<int> ids = pageIds();
    int index = 0;
    while (index < ids.size() && QWizard::page(ids[index]) != page) ++index;
    help_topic_ = index < int(std::size(page_topics)) ? page_topics[index] : page_topics[0];
}

void OQSGPropertyUpscaleDialog::fit_to_page() {
    // The wizard takes its minimum size from the pages as they first show; rows shown later
    // need more room, and the window grows to them instead of crushing them. The pages and the
    // buttons stand in one inner widget that fills the wizard.
    QWidget* inner = currentPage();
    while (inner && inner->parentWidget() != this) inner = inner->parentWidget();
    // Before the first page is shown there is no current page and so no inner widget; there is
    // nothing to fit then.
    QLayout* whole = inner ? inner->layout() : nullptr;
    if (!whole) return;
    // Layouts keep their computed sizes. Every page is reset, not just the current one, since a
    // row may have been shown or hidden on a page that is not in view.
    for (int id : pageIds())
        if (QLayout* rows = page(id)->layout()) rows->invalidate();
    whole->invalidate();
    // Adds what the wizard needs around the inner widget. If that widget needs 650 by 480 and the
    // wizard is now 20 larger each way, the minimum becomes 670 by 500. expandedTo keeps a
    // negative difference from reducing it.
    setMinimumSize(whole->totalMinimumSize() + (size() - inner->size()).expandedTo({0, 0}));
}

void OQSGPropertyUpscaleDialog::on_help() {
    Orvane::XMHelpManager::instance()->show("help:?context=ReservoirProduction&topic=" +
                                            help_topic_);
}

// Called by the finish button. It leaves out QWizard::accept on purpose of staying open, so that
// the user can change a choice and apply again.
void OQSGPropertyUpscaleDialog::accept() {
    message_line_->run([this] { return process(); });
}

// Closes only when the command ran. It names QWizard::accept explicitly, because a plain accept()
// would reach the override above and run the command a second time instead of closing.
void OQSGPropertyUpscaleDialog::on_ok() {
    if (message_line_->run([this] { return process(); })) QWizard::accept();
}

// Returns true only when the command was valid and the host ran it; on_ok relies on this to decide
// whether to close.
bool OQSGPropertyUpscaleDialog::process() {
    std::ostringstream err;
    std::ostringstream cmd;
    // When a choice is missing or wrong, nothing is executed, and the reason collected in err goes
    // to the log.
    if (!check(err, cmd)) {
        Orvane::Logger::fatal("%1\n", err.str());
        return false;
    }
    // A refused command keeps the wizard open; the host has said why. Only a command that ran
    // has a check to offer.
    const bool done = Orvane::CommandExecuterAction::execute(cmd);
    // Also called after a failure, with an empty text, so that the button of an earlier success
    // does not stay beside a command that failed.
    offer_quality_check(done ? cmd.str() : std::string());
    return done;
}

// Shows or hides the extra button. A command text that arguments_for does not recognise gives no
// arguments and so no button.
void OQSGPropertyUpscaleDialog::offer_quality_check(const std::string& command) {
    quality_check_args_ = OQUpscalingQcDialog::arguments_for(command);
    std::string coarse, property;
    const auto* grid =
        quality_check_args_ && quality_check_args_->get("coarse", coarse)
            ? dynamic_cast<const Orvane::SGrid*>(
                  Orvane::DarezerLib::instance()->find(coarse, Orvane::SGrid::type_name_static()))
            : nullptr;
    // The command names the coarse property, but the button appears only if the grid really holds
    // it now, so that the comparison has something to open.
    const bool offered = grid && quality_check_args_->get("coarse_property", property) &&
                         grid->find_property(property);
    setButtonText(QWizard::CustomButton1, tr("Upscaling QC..."));
    button(QWizard::CustomButton1)
        ->setToolTip(tr("Compare the new coarse property with the fine one"));
    setOption(QWizard::HaveCustomButton1, offered);
}

// Works in place and returns how many characters changed. Replacing spaces by plus signs turns
// "top base" into "top+base" and returns 1.
int OQSGPropertyUpscaleDialog::replace(Orvane::CopyCString& text, char from, char to) {
    int count = 0;
    for (char& c : text)
        if (c == from) {
            c = to;
            ++count;
        }
    return count;
}

// Writes the text only if token_problem finds nothing wrong with it. Otherwise the problem
// completes a sentence that begins with "The" and `what`, and the command is left without the
// word, so the caller has to stop.
bool OQSGPropertyUpscaleDialog::write_word(std::ostream& err, std::ostream& cmd,
                                           const std::string& text, const char* what) {
    const std::string problem = Orvane::token_problem(text);
    if (!problem.empty()) {
        err << "The " << what << ' ' << problem << '\n';
        return false;
    }
    cmd << text;
    return true;
}

std::string OQSGPropertyUpscaleDialog::region_word(QCheckBox* check,
                                                   Orvane::OQMultiComboBox* regions) {
    std::string word = regions->currentText().toStdString();
    // Both an unticked box and a ticked box without a chosen region mean the whole grid. Otherwise
    // the chosen names are joined, so "north south" becomes "north+south" and stays one word.
    if (!is_on(check) || word.empty()) return "everywhere";
    replace(word, ' ', '+');
    return word;
}

// Writes the whole command to cmd, or stops at the first problem and explains it in err. After
// false, cmd holds a partial command that must not be run. It changes no widget, which lets the
// summary page call it freely.
bool OQSGPropertyUpscaleDialog::check(std::ostream& err, std::ostream& cmd) {
    auto utf8 = [](const QString& text) { return text.toStdString(); };
    auto joined = [&](const QString& text) {
        std::string word = utf8(text);
        replace(word, ' ', '+');
        return word;
    };
    // Returns false in each case, so that a refusal can be reported and returned in one statement.
    auto fail = [&](const char* message) {
        err << message << '\n';
        return false;
    };
    const std::string fine_grid = utf8(fine_gridSelector_->currentText());
    const std::string coarse_grid = utf8(coarse_gridSelector_->currentText());
    if (fine_grid.empty()) return fail("Please choose a fine sgrid name");
    if (coarse_grid.empty()) return fail("Please choose a coarse sgrid name");
    cmd << "orvane on SGrid " << fine_grid;

    // Prepared here but written after the command name, because the name has to come first:
    // upscale_porosity, then fine_region_name, then the property.
    const std::string fine_region =
        " fine_region_name " + region_word(fine_region_check_, fine_region_cb_);
    const bool porosity = is_class(PorosityUpscalerType::type());
    const bool permeability = is_class(PermeabilityUpscalerType::type());
    const bool indicator = is_class(IndicatorUpscalerType::type());
    const QString fine_name = fine_prop_cb_->currentText();
    if (porosity) {
        if (fine_name.isEmpty()) return fail("Please choose a fine porosity name");
        cmd << " upscale_porosity " << fine_region << " fine_porosity ";
        // Spaces become plus signs before the test, so a text with several names is tested and
        // written as one word.
        if (!write_word(err, cmd, joined(fine_name), "fine porosity name")) return false;
    } else if (permeability && method_in(UpscaleMethodGroups::tensor_input())) {
        const std::pair<Orvane::OQGObjContextSelector*, const char*> axes[] = {
            {fine_prop_i_cb_, "I"}, {fine_prop_j_cb_, "J"}, {fine_prop_k_cb_, "K"}};
        // All three boxes are tested before the axis names are written, so the message names the
        // first axis that is still empty.
        for (const auto& [box, axis] : axes)
            if (box->currentText().isEmpty()) {
                err << "Please choose a fine permeability " << axis << " name\n";
                return false;
            }
        cmd << " upscale_permeability " << fine_region;
        for (const auto& [box, axis] : axes) {
            cmd << " fine_Perm_" << axis << ' ';
            const std::string what = std::string("fine permeability ") + axis + " name";
            if (!write_word(err, cmd, utf8(box->currentText()), what.c_str())) return false;
        }
    } else if (permeability) {
        if (fine_name.isEmpty()) return fail("Please choose a fine permeability name");
        cmd << " upscale_permeability " << fine_region;
        // The command wants a permeability for each axis, while this method takes a single one, so
        // the same name is written three times. With "kh" chosen, I, J and K all read kh.
        for (const char* axis : {"I", "J", "K"}) {
            cmd << " fine_Perm_" << axis << ' ';
            if (!write_word(err, cmd, utf8(fine_name), "fine permeability name")) return false;
        }
    } else if (indicator) {
        if (fine_name.isEmpty()) return fail("Please choose a fine property name");
        cmd << " upscale_indicator " << fine_region << " fine_indicator ";
        if (!write_word(err, cmd, utf8(fine_name), "fine property name")) return false;
    }

    cmd << " Coarse " << coarse_grid;
    cmd << " coarse_region_name " << region_word(coarse_region_check_, coarse_region_cb_);
    const QString coarse_name = coarse_prop_cb_->currentText();
    if (porosity) {
        cmd << " coarse_porosity ";
        if (!write_word(err, cmd, utf8(coarse_name), "coarse porosity name")) return false;
    } else if (permeability && method_in(UpscaleMethodGroups::tensor_output())) {
        // Input and output are decided apart: a method can read one permeability and still write
        // three, or the reverse, depending on which groups hold it.
        const std::pair<Orvane::OQGObjContextSelector*, const char*> axes[] = {
            {coarse_prop_i_cb_, "I"}, {coarse_prop_j_cb_, "J"}, {coarse_prop_k_cb_, "K"}};
        for (const auto& [box, axis] : axes) {
            cmd << " coarse_Perm_" << axis << ' ';
            const std::string what = std::string("coarse permeability ") + axis + " name";
            if (!write_word(err, cmd, utf8(box->currentText()), what.c_str())) return false;
        }
    } else if (permeability) {
        // One output name serves all three axes here, just as with the single input above.
        for (const char* axis : {"I", "J", "K"}) {
            cmd << " coarse_Perm_" << axis << ' ';
            if (!write_word(err, cmd, utf8(coarse_name), "coarse permeability name")) return false;
        }
    } else if (indicator) {
        cmd << " coarse_indicator ";
        if (!write_word(err, cmd, utf8(coarse_name), "coarse property name")) return false;
    }

    // Quoted because these names can contain spaces, as in "k-constrained geometric", and would
    // otherwise fall apart into several words.
    cmd << " mapper \"" << utf8(mapper_cb_->currentText()) << '"';
    cmd << " upscaler \"" << utf8(method_cb_->currentText()) << '"';

    if (porosity) {
        cmd << " power ";
        if (!write_word(err, cmd, utf8(power_edit_->text()), "power value")) return false;
        // Flags go out as 1 or 0, the way a stream writes a bool.
        cmd << " weight_using_volume " << is_on(weight_volume_check_);
        cmd << " weight_using_property " << is_on(weight_property_check_);
        // The name is needed only when the weight is on. Several properties are joined by plus
        // signs, so "ntg poro" is written as "ntg+poro".
        if (is_on(weight_property_check_)) {
            if (weight_property_cb_->currentText().isEmpty())
                return fail("Please choose a property name for weight");
            cmd << " weight_property_name " << joined(weight_property_cb_->currentText());
        }
    } else if (permeability) {
        cmd << " power ";
        if (!write_word(err, cmd, utf8(power_edit_->text()), "power value")) return false;
        const int n[] = {n_i_edit_->value(), n_j_edit_->value(), n_k_edit_->value()};
        // A coarse cell must be cut into at least one part along each axis, so 0 is refused as
        // well as a negative number.
        for (int value : n)
            if (value <= 0) return fail("Please enter strictly positive interger for the sampling");
        cmd << " n_I " << n[0] << " n_J " << n[1] << " n_K " << n[2];
        cmd << " manual_sampling " << sampling_group_->checkedId();
    }

    cmd << " zero_like_x " << is_on(zero_check_);
    if (is_on(zero_check_)) {
        // Written as a negated comparison so that a value that is not a number is refused too. The
        // same form guards the negative values below.
        if (!(zero_edit_->value() > 0))
            return fail("Please enter strictly positive value for treatment of 0");
        cmd << " zero_value " << zero_edit_->value();
    }
    cmd << " neg_like_x " << is_on(neg_check_);
    if (is_on(neg_check_)) {
        if (!(neg_edit_->value() > 0))
            return fail("Please enter strictly positive value for treatment of negative values");
        cmd << " neg_value " << neg_edit_->value();
    }
    cmd << " ndv_like_x " << is_on(ndv_check_);
    if (is_on(ndv_check_)) {
        // Which no-data replacement is allowed depends on the method, so a temporary upscaler of
        // the chosen kind is made just to be asked. The unique_ptr deletes it at the end of the
        // block.
        Orvane::Factory* factory = Orvane::FactoryLib::instance()->find_in_domain(
            DurvexGridObjUpscalerFactoriesDomain(), utf8(method_cb_->currentText()));
        const std::unique_ptr<Orvane::FactoryProduct> product =
            factory ? factory->create() : nullptr;
        const auto* upscaler = dynamic_cast<const GridObjUpscaler*>(product.get());
        if (!upscaler) return false;
        const double value = ndv_edit_->value();
        // A method that takes neither negative values nor zero refuses -1 here and 0 in the next
        // test; one that accepts zero lets 0 through.
        if (!upscaler->accepts_negative_value(1.0f) && value < 0)
            return fail("Please enter strictly positive value for treatment of NDV");
        if (!upscaler->accepts_zero_value(1.0f) && value == 0)
            return fail("Please enter strictly positive value for treatment of NDV");
        cmd << " ndv_value " << value;
    }

    if (permeability) {
        // Id 0 keeps this default. The command's words differ from the labels on the page:
        // "K-Confined" is written as KConfined.
        const char* boundary = "Confined";
        if (boundary_group_->checkedId() == 1) boundary = "KConfined";
        if (boundary_group_->checkedId() == 2) boundary = "Unconfined";
        cmd << " boundary " << boundary;
        // The exact flag is written only for methods that have a solver to choose.
        if (method_in(UpscaleMethodGroups::solver()))
            cmd << " exact " << solver_group_->checkedId();
    }
    cmd << " create_region_if_problems " << is_on(create_region_check_);
    // std::ends puts a terminating null character into the text, so this has to remain the last
    // thing written.
    cmd << " do_fault_management " << is_on(fault_check_) << std::ends;
    return true;
}

// Lists the current choices as rich text. Names and typed values pass through shown(), while the
// fixed labels carry their own markup.
void OQSGPropertyUpscaleDialog::update_summary(QTextEdit* view) {
    const bool permeability = is_class(PermeabilityUpscalerType::type());
    QString text;
    text += tr("<b>Fine grid:</b> %1<br>").arg(shown(fine_gridSelector_->currentText()));
    text += tr("<b>Coarse grid:</b> %1<br>").arg(shown(coarse_gridSelector_->currentText()));
    if (is_on(fine_region_check_))
        text += tr(" <b>Fine grid regions:</b> %1<br>").arg(shown(fine_region_cb_->currentText()));
    if (is_on(coarse_region_check_))
        text +=
            tr(" <b>Coarse grid regions:</b> %1<br>").arg(shown(coarse_region_cb_->currentText()));
    text += tr("<br>");

    // The same tests as in check decide between one name and three, so the summary shows the
    // properties that the command will use.
    if (permeability && method_in(UpscaleMethodGroups::tensor_input()))
        text += tr(" <b>Fine grid property:</b> ") + shown(fine_prop_i_cb_->currentText()) + ";" +
                shown(fine_prop_j_cb_->currentText()) + ";" +
                shown(fine_prop_k_cb_->currentText()) + tr("<br>");
    else
        text += tr(" <b>Fine grid property:</b> %1<br>").arg(shown(fine_prop_cb_->currentText()));
    if (permeability && method_in(UpscaleMethodGroups::tensor_output()))
        text += tr(" <b>Coarse grid property:</b> ") + shown(coarse_prop_i_cb_->currentText()) +
                ";" + shown(coarse_prop_j_cb_->currentText()) + ";" +
                shown(coarse_prop_k_cb_->currentText()) + tr("<br>");
    else
        text +=
            tr(" <b>Coarse grid property:</b> %1<br>").arg(shown(coarse_prop_cb_->currentText()));
    text += tr("<br>");

    text += tr(" <b>Mapper:</b> %1<br>").arg(shown(mapper_cb_->currentText()));
    text += tr(" <b> Take faults into account:</b> ") +
            (is_on(fault_check_) ? tr("On <br>") : tr("Off <br>"));
    text += tr(" <b>Property type:</b> ") + shown(property_class_cb_->currentText()) + tr("<br>");
    text += tr(" <b>Method:</b> ") + shown(method_cb_->currentText()) + tr("<br>");

    if (is_class(PorosityUpscalerType::type())) {
        if (is_on(weight_volume_check_)) text += tr(" <b>Weight by cell volume:</b> On <br>");
        if (is_on(weight_property_check_))
            text += tr(" <b>Weight by product of properties:</b> %1<br>")
                        .arg(shown(weight_property_cb_->currentText()));
    }
    if (permeability) {
        text += tr(" <b>Adaptive sampling:</b> ") +
                (sampling_group_->checkedId() == 0 ? tr("On") : tr("Off")) + tr("<br>");
        text +=
            tr(" I:%1  J:%2 K:%3 <br>")
                .arg(shown(n_i_edit_->text()), shown(n_j_edit_->text()), shown(n_k_edit_->text()));
        // Boundary conditions are listed only for the methods named here, although the command
        // carries them for every permeability method.
        if (is_method(DiagTensorUpscalerType::type()) ||
            method_in(UpscaleMethodGroups::flow_based())) {
            const int id = boundary_group_->checkedId();
            text += tr(" <b>Boundary Conditions:</b> ") +
                    (id == 2   ? tr("Unconfined")
                     : id == 1 ? tr("K-Confined")
                               : tr("Confined")) +
                    tr("<br>");
        }
        if (method_in(UpscaleMethodGroups::solver()))
            text += tr(" <b>Solver method:</b> ") +
                    (solver_group_->checkedId() == 0 ? tr("Approximate") : tr("Exact")) +
                    tr("<br>");
    }

    text += tr("<br>") + tr(" <b>Pre-processing Options:</b> <br>");
    // Pairs each label with its check box and field. A treatment that is off reads "Off", even if
    // its disabled field still holds a number.
    const std::pair<QString, std::pair<QCheckBox*, QLineEdit*>> values[] = {
        {tr(" <b>Set 0 to:</b> "), {zero_check_, zero_edit_}},
        {tr(" <b>Set negative values to:</b> "), {neg_check_, neg_edit_}},
        {tr(" <b>Set no-data values to:</b> "), {ndv_check_, ndv_edit_}},
    };
    for (const auto& [title, row] : values)
        text += title + (is_on(row.first) ? shown(row.second->text()) + tr("<br>") : tr("Off<br>"));
    text += tr(" <br>");
    text += tr(" <b>Post-processing Options:</b>") +
            (is_on(create_region_check_) ? tr(" Create regions<br>") : tr(" Off<br>"));
    text += tr(" <br>");

    // A dry run: the command is thrown away, and only the verdict counts. A refusal is put in red
    // above the choices, so the user sees it before pressing Apply.
    std::ostringstream err;
    std::ostringstream cmd;
    if (!check(err, cmd))
        text = "<b><font color=\"#ff0000\"> " + shown(QString::fromStdString(err.str())) +
               "</font></b>" + "<br>" + "<br>" + text;
    // setText guesses whether a text is rich; the bold tag at its beginning settles that.
    view->setText(text);
}

// Gives null when no grid has this name, or when the object found is not an SGrid.
Orvane::SGrid* OQSGPropertyUpscaleDialog::update_sgrid(QString name) {
    return dynamic_cast<Orvane::SGrid*>(Orvane::DarezerLib::instance()->find(
        name.toStdString(), Orvane::SGrid::type_name_static()));
}

void OQSGPropertyUpscaleDialog::on_fine_sgrid_name_change() {
    // Stored even when it is null, so that after an unknown name update_mappers and the property
    // lists do not go on working with the previous grid.
    fine_sgrid_ = update_sgrid(fine_gridSelector_->currentText());
    if (!fine_sgrid_) return;
    // The property and weight boxes take this value as their context, so it is set before their
    // lists are refilled.
    fine_sgrid_value_->set(fine_sgrid_->name());
    update_fine_property_frame();
    fine_region_observer_->update_gobj(fine_sgrid_->name());
    update_mappers();
}

// Refreshes the regions and the mappers, but not the coarse property boxes: they name a property
// to write and do not depend on what the grid already holds.
void OQSGPropertyUpscaleDialog::on_coarse_sgrid_name_change() {
    coarse_sgrid_ = update_sgrid(coarse_gridSelector_->currentText());
    if (!coarse_sgrid_) return;
    coarse_sgrid_value_->set(coarse_sgrid_->name());
    coarse_region_observer_->update_gobj(coarse_sgrid_->name());
    update_mappers();
}

void OQSGPropertyUpscaleDialog::update_mappers() {
    // The mappers depend on the pair of grids, so the list stays as it is until both are known.
    if (!fine_sgrid_ || !coarse_sgrid_) return;
    mapper_cb_->clear();
    // Geometric mappers need only cell positions and are offered in any case. The second family is
    // added only if both grids carry an activity model.
    std::vector<std::string> families = {GeoSGridCellMapper::type()};
    if (fine_sgrid_->sgrid_activity_model() && coarse_sgrid_->sgrid_activity_model())
        families.push_back(MetaSGridCellMapper::type());
    for (const std::string& family : families) {
        Orvane::COSNameList names;
        GridObjCellMapper::mapper_list_names(names, family);
        for (const std::string& name : names)
            mapper_cb_->addItem(tr(Orvane::PathName::basename(name).c_str()));
    }
    // Makes the first geometric mapper the default, which the test below may replace.
    mapper_cb_->setCurrentIndex(0);
    // Grids made one from the other know which fine cells each coarse cell holds: the mapper
    // that uses it is proposed (and offered even when the grids carry no stratigraphic model),
    // since locating cell centres loses cells wherever merged faces stray from the fine ones.
    if (SGridCellMapper::related(*fine_sgrid_, *coarse_sgrid_)) {
        const QString parametric = tr("parametric");
        // The name is already listed when the second family was added; the search keeps it from
        // appearing twice.
        if (mapper_cb_->findText(parametric) < 0) mapper_cb_->addItem(parametric);
        mapper_cb_->setCurrentIndex(mapper_cb_->findText(parametric));
    }
}

void OQSGPropertyUpscaleDialog::fill_methods() {
    method_cb_->clear();
    // Methods are registered under a path made of the upscaler domain and the property type, so
    // the type's text selects which of them are offered.
    const std::vector<std::string> names = Orvane::FactoryLib::instance()->names(
        Orvane::NamingService::path(DurvexGridObjUpscalerFactoriesDomain(),
                                    property_class_cb_->currentText().toStdString()));
    // The list then stays empty, and no method test matches, so the rows tied to particular
    // methods stay hidden.
    if (names.empty()) {
        const std::string message =
            tr("No method associated to the property class\n").toStdString();
        Orvane::Logger::error(message);
    }
    for (const std::string& name : names)
        method_cb_->addItem(tr(Orvane::PathName::basename(name).c_str()));
}

void OQSGPropertyUpscaleDialog::on_property_class_change(const QString&) {
    // The methods come first, because the three updates below read the current method. Filling the
    // empty box makes its first entry current without calling on_method_change.
    fill_methods();
    update_method_frame();
    update_fine_property_frame();
    update_coarse_property_frame();
}

void OQSGPropertyUpscaleDialog::on_method_change(const QString&) {
    // Unlike a change of type, this must not refill the methods, which would throw away the choice
    // just made.
    update_method_frame();
    update_fine_property_frame();
    update_coarse_property_frame();
}

void OQSGPropertyUpscaleDialog::update_method_frame() {
    // Every optional row is hidden first, so that the tests below only have to say what is shown
    // and nothing remains from the previous method.
    for (QWidget* frame : {power_frame_, weight_volume_frame_, weight_property_frame_,
                           boundary_frame_, sampling_frame_, solver_frame_})
        frame->hide();
    if (is_method(PowerUpscalerType::type())) power_frame_->show();
    if (is_class(PorosityUpscalerType::type())) {
        if (!method_in(UpscaleMethodGroups::unweighted())) {
            weight_volume_frame_->show();
            weight_property_frame_->show();
        } else {
            // check writes these flags even when the boxes are hidden. Without unticking them, a
            // weight chosen for another method would still go into the command.
            weight_volume_check_->setChecked(false);
            weight_property_check_->setChecked(false);
        }
    }
    if (is_class(PermeabilityUpscalerType::type())) sampling_frame_->show();
    if (method_in(UpscaleMethodGroups::flow_based())) boundary_frame_->show();
    if (method_in(UpscaleMethodGroups::solver())) solver_frame_->show();
    fit_to_page();
}

// Chooses between the single box and the three axis boxes on the fine side and refills those that
// are visible. Three boxes appear only for a permeability method that reads one property per axis.
void OQSGPropertyUpscaleDialog::update_fine_property_frame() {
    const bool tensor = is_class(PermeabilityUpscalerType::type()) &&
                        method_in(UpscaleMethodGroups::tensor_input());
    if (!tensor && !is_class(PorosityUpscalerType::type()) &&
        !is_class(IndicatorUpscalerType::type()) && !is_class(PermeabilityUpscalerType::type()))
        return;
    fine_prop_frame_->setVisible(!tensor);
    fine_prop_ijk_frame_->setVisible(tensor);
    if (tensor) {
        Orvane::OQGObjContextSelector* boxes[] = {fine_prop_i_cb_, fine_prop_j_cb_,
                                                  fine_prop_k_cb_};
        for (int axis = 0; axis < 3; ++axis) {
            // Noted before the refill, because the refill may choose a property itself. Only a box
            // that was empty takes the proposal for its axis; a choice the user made stays.
            const bool was_empty = boxes[axis]->currentText().isEmpty();
            update_fine_property_list(boxes[axis]);
            const QString proposed = axis_permeability(axis);
            if (was_empty && !proposed.isEmpty())
                boxes[axis]->setSelected(boxes[axis]->find_item(proposed), true);
        }
    } else
        update_fine_property_list(fine_prop_cb_);
    fit_to_page();
}

// The coarse counterpart of the function above. It follows the method's output, so the two sides
// can show different frames.
void OQSGPropertyUpscaleDialog::update_coarse_property_frame() {
    const bool tensor = is_class(PermeabilityUpscalerType::type()) &&
                        method_in(UpscaleMethodGroups::tensor_output());
    if (!tensor && !is_class(PorosityUpscalerType::type()) &&
        !is_class(IndicatorUpscalerType::type()) && !is_class(PermeabilityUpscalerType::type()))
        return;
    coarse_prop_frame_->setVisible(!tensor);
    coarse_prop_ijk_frame_->setVisible(tensor);
    fit_to_page();
    if (!tensor) {
        update_coarse_property_list(coarse_prop_cb_);
        return;
    }
    Orvane::OQGObjContextSelector* boxes[] = {coarse_prop_i_cb_, coarse_prop_j_cb_,
                                              coarse_prop_k_cb_};
    for (int axis = 0; axis < 3; ++axis) {
        const bool was_empty = boxes[axis]->currentText().isEmpty();
        update_coarse_property_list(boxes[axis]);
        // The refilled list starts with PermI, PermJ and PermK, so the axis number is also the
        // index of its default; axis 1 gets PermJ.
        if (was_empty) boxes[axis]->setSelected(axis, true);
    }
}

void OQSGPropertyUpscaleDialog::update_fine_property_list(Orvane::OQGObjContextSelector* box) {
    if (!fine_sgrid_) return;
    // Saved first, since clearing the list also loses the current text.
    const QString before = box->currentText();
    box->clear_items();
    const QString property_class = property_class_cb_->currentText();
    // Ends as the last property whose class matches the chosen type. Properties are inserted in
    // grid order into an empty list, so the same number is valid as an index in the box.
    int noted = -1;
    for (int i = 0; i < fine_sgrid_->property_count(); ++i) {
        const Orvane::GridProperty* property = fine_sgrid_->property(i);
        box->insert_item(QString::fromStdString(property->name()));
        if (QString::fromStdString(property->class_name()) == property_class) noted = i;
    }
    {
        // The combo box makes its first item current on its own; nothing is chosen yet.
        const QSignalBlocker block(box);
        box->setCurrentIndex(-1);
    }
    if (!before.isEmpty()) {
        // A name the grid still holds is chosen again, not listed twice.
        if (box->find_item(before) < 0) box->insert_item(before);
        // A name that the new grid lacks was added just above and is kept, so switching grids does
        // not silently replace what the user chose.
        box->setSelected(box->find_item(before), true);
    } else if (noted >= 0) {
        // Reached only when the box was empty: the property of the matching class is proposed.
        // Without one, nothing is selected.
        box->setSelected(noted, true);
    }
}

QString OQSGPropertyUpscaleDialog::axis_permeability(int axis) const {
    // The last permeability of the grid would go to all three axes, so that a vertical
    // permeability would be upscaled along I and J without a word. A name ending in the axis's
    // letter (PermX or PermI for I) is taken; J falls back on the choice for I, the horizontal
    // permeability serving both horizontal axes.
    if (!fine_sgrid_) return {};
    // Upper or lower case makes no difference. For axis 2, a permeability called PermZ or permk
    // matches.
    const QString letters[3][2] = {{"X", "I"}, {"Y", "J"}, {"Z", "K"}};
    const QString property_class = property_class_cb_->currentText();
    for (int i = 0; i < fine_sgrid_->property_count(); ++i) {
        const Orvane::GridProperty* property = fine_sgrid_->property(i);
        const QString name = QString::fromStdString(property->name());
        if (QString::fromStdString(property->class_name()) != property_class) continue;
        for (const QString& letter : letters[axis])
            if (name.endsWith(letter, Qt::CaseInsensitive)) return name;
    }
    return axis == 1 ? axis_permeability(0) : QString();
}

void OQSGPropertyUpscaleDialog::update_coarse_property_list(Orvane::OQGObjContextSelector* box) {
    const QString before = box->currentText();
    box->clear_items();
    // The three default names count as not chosen by the user. After a change from porosity to
    // permeability, "porosity" gives way to "Perm", while a name such as "my_poro" stays as the
    // only entry.
    if (!before.isEmpty() && before != "porosity" && before != "Perm" && before != "facies") {
        box->insert_item(before);
        box->setSelected(0, true);
        return;
    }
    if (is_class(PorosityUpscalerType::type())) {
        box->insert_item("porosity", 0);
        box->setSelected(0, true);
    } else if (is_class(PermeabilityUpscalerType::type())) {
        // The three axis names come first, at indices 0 to 2, because update_coarse_property_frame
        // selects them by axis number. "Perm" follows at index 3 and is the default for a single
        // output.
        for (const char* name : {"PermI", "PermJ", "PermK"}) box->insert_item(name);
        box->insert_item("Perm", 3);
        box->setSelected(3, true);
    } else if (is_class(IndicatorUpscalerType::type())) {
        box->insert_item("facies", 0);
        box->setSelected(0, true);
    }
}

// Compares the text on screen with the translated type name, the same text with which the box was
// filled.
bool OQSGPropertyUpscaleDialog::is_class(const std::string& type) const {
    return property_class_cb_->currentText() == tr(type.c_str());
}

bool OQSGPropertyUpscaleDialog::is_method(const std::string& type) const {
    return method_cb_->currentText() == tr(type.c_str());
}

// True when the current method belongs to the group. With an empty method list or an empty group
// it is false.
bool OQSGPropertyUpscaleDialog::method_in(const std::vector<std::string>& group) const {
    for (const std::string& type : group)
        if (is_method(type)) return true;
    return false;
}

}  // namespace Durvex
