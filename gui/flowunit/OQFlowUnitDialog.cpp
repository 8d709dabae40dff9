/*
 * Builds the flow-unit analysis window around an OQFlowUnitWidget and turns its advanced options
 * into the tail of an upgridding command. build_shell has to run before init, which needs the
 * widget and then fills in the grid names and settles whether this is a new analysis or edit mode.
 * OK and Apply share one chain of check, launch and save, where a failing step stops the rest and
 * edit mode leaves out the launch. Closing goes through the shell, which later deletes both the
 * window and this object.
 */
#include "OQFlowUnitDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <sstream>

#include "DarezerLib.h"
#include "DeleteAction.h"
#include "Durvex_gui_init.h"
#include "ICommandStub.h"
#include "Logger.h"
#include "OQApplyMessageLine.h"
#include "OQDoubleLineEdit.h"
#include "OQFlowUnitPlotWindow.h"
#include "OQFlowUnitWidget.h"
#include "OQGObjSelector.h"
#include "OQMultiComboBox.h"
#include "OQPixmapLib.h"
#include "RegionModes.h"
#include "SGridObserver.h"
#include "XMHelpManager.h"
#include "XMQShell.h"
#include "screen_room.h"

namespace Durvex {

namespace {

// The region mode the merge command expects for each radio button of the group.
constexpr int region_mode_of_button[4] = {0, 1, 3, 2};

}  // namespace

OQFlowUnitDialog::OQFlowUnitDialog(QObject* parent) : QObject(parent) {}

OQFlowUnitDialog::~OQFlowUnitDialog() {
    // After close_window this has nothing left to do, since the observer is dropped there already.
    regions_observer_.reset();
}

// Creates the window and its controls, wraps them in a shell and returns that shell, which is also
// kept in shell_ so that close_window can destroy it.
Orvane::XMShell* OQFlowUnitDialog::build_shell() {
    window_ = new QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                       Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    widget_ = new OQFlowUnitWidget(window_, "flow_unit_panel_");
    // The stretch of 1 gives spare height to the analysis widget rather than to the rows below it.
    layout->addWidget(widget_, 1);
    build_extension(layout);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    auto* save_text =
        new QPushButton(Orvane::OQPixmapLib::load("filesave"), tr("Save as Text..."), window_);
    save_text->setToolTip(tr("Save in file using text format (tab separated, Excel compatible)."));
    auto* plots = new QPushButton(tr("Plots..."), window_);
    plots->setObjectName("plots_button");
    plots->setToolTip(
        tr("Show the layer profiles, the Lorenz plot and the number of flow units "
           "curve of the analysis."));
    plots->setAutoDefault(false);
    auto* ok = new QPushButton(tr("OK"), window_);
    ok->setObjectName("ok_button");
    ok->setToolTip(tr("Launch upgridding process (close window)"));
    auto* apply_button = new QPushButton(tr("Apply"), window_);
    apply_button->setObjectName("apply_button");
    apply_button->setToolTip(tr("Launch upgridding process (leave window open)"));
    auto* cancel_button = new QPushButton(tr("Cancel"), window_);
    cancel_button->setObjectName("cancel_button");
    cancel_button->setToolTip(tr("Cancel (close window)"));
    auto* help = new QPushButton(tr("Help"), window_);
    help->setObjectName("help_button");
    help->setToolTip(tr("Launch help"));
    // Push buttons in a QDialog are auto-default, so Enter typed in a field could press one of
    // them. Turning this off on all the buttons here keeps Enter from starting a run or closing
    // the window.
    for (QPushButton* b : {ok, apply_button, cancel_button, help}) b->setAutoDefault(false);
    save_text->setAutoDefault(false);
    buttons->addWidget(save_text);
    buttons->addWidget(plots);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(apply_button);
    buttons->addWidget(cancel_button);
    buttons->addWidget(help);
    message_line_ = new OQApplyMessageLine(window_);
    layout->addWidget(message_line_);
    layout->addLayout(buttons);
    connect(save_text, &QPushButton::clicked, this, &OQFlowUnitDialog::on_save_text);
    connect(plots, &QPushButton::clicked, this, &OQFlowUnitDialog::on_plots);
    connect(ok, &QPushButton::clicked, this, &OQFlowUnitDialog::on_ok);
    connect(apply_button, &QPushButton::clicked, this, &OQFlowUnitDialog::apply);
    connect(cancel_button, &QPushButton::clicked, this, &OQFlowUnitDialog::cancel);
    connect(help, &QPushButton::clicked, this, &OQFlowUnitDialog::on_help);

    // Escape is Cancel: the window goes, it does not only hide.
    connect(window_, &QDialog::rejected, this, &OQFlowUnitDialog::cancel);
    auto* shell = new Orvane::XMQShell(window_, "SGridFlowUnitShell", tr("Flow Unit Analysis"));
    // Hands this object to the shell for deletion, which is why nothing here deletes it directly.
    shell->set_delete_action(new Orvane::DeleteAction(this));
    shell_ = shell;
    // The larger value is taken per dimension: a minimum hint of 900 by 600 asks for 900 by 724.
    resize_within_screen(window_, window_->minimumSizeHint().expandedTo(QSize(800, 724)));
    return shell_;
}

// Builds the foldable advanced part: a toggle button, a container that starts hidden, and two
// groups placed in it. The groups are created under window_ and moved into the container by
// add_widget_to_extension.
void OQFlowUnitDialog::build_extension(QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    advanced_line_ = new QFrame(window_);
    advanced_line_->setFrameShape(QFrame::HLine);
    advanced_line_->setFrameShadow(QFrame::Sunken);
    advanced_button_ = new QPushButton(tr("Advanced"), window_);
    advanced_button_->setObjectName("advanced_button");
    advanced_button_->setFlat(true);
    advanced_button_->setCheckable(true);
    advanced_button_->setAutoDefault(false);
    // The two pixmaps belong to the button's unchecked and checked states, so the arrow turns with
    // the toggle and show_extension need not touch the icon.
    QIcon arrow;
    arrow.addPixmap(window_->style()->standardPixmap(QStyle::SP_ArrowRight), QIcon::Normal,
                    QIcon::Off);
    arrow.addPixmap(window_->style()->standardPixmap(QStyle::SP_ArrowDown), QIcon::Normal,
                    QIcon::On);
    advanced_button_->setIcon(arrow);
    advanced_button_->setCursor(Qt::PointingHandCursor);
    advanced_button_->setToolTip(tr("Click here to display the advanced parameters"));
    row->addWidget(advanced_line_, 1);
    row->addWidget(advanced_button_);
    layout->addLayout(row);
    connect(advanced_button_, &QPushButton::toggled, this, &OQFlowUnitDialog::show_extension);

    extension_ = new QWidget(window_);
    extension_layout_ = new QVBoxLayout(extension_);
    extension_layout_->setContentsMargins(0, 0, 0, 0);
    extension_layout_->setSpacing(4);
    // Hidden to match the button, which starts unchecked; the toggled signal comes only with the
    // first change.
    extension_->hide();
    layout->addWidget(extension_);

    auto* frame = new QFrame(window_);
    auto* frame_layout = new QVBoxLayout(frame);
    frame_layout->setSpacing(4);
    fault_block_check_ = new QCheckBox(tr("Create fault block regions"), frame);
    fault_block_check_->setToolTip(tr("Create fault block regions"));
    fault_block_check_->setChecked(true);
    frame_layout->addWidget(fault_block_check_);

    auto* regions_row = new QHBoxLayout;
    copy_regions_check_ = new QCheckBox(tr("Copy regions"), frame);
    copy_regions_check_->setToolTip(
        tr("Copy regions to the new grid. Model regions and layers are always preserved."));
    copy_regions_check_->setChecked(true);
    regions_list_ = new Orvane::OQMultiComboBox(frame, true, "regions_list");
    regions_list_->setToolTip(tr("Select regions to copy."));
    regions_observer_ =
        std::make_unique<SGridObserver>(regions_list_, "regions", "all_regions", true, true, false);
    regions_row->addWidget(copy_regions_check_);
    regions_row->addWidget(regions_list_, 10);
    regions_row->addStretch();
    frame_layout->addLayout(regions_row);
    // Connected after the box was checked, so set_region does not run here. The list and the mode
    // box start enabled, which already agrees with a checked box.
    connect(copy_regions_check_, &QCheckBox::toggled, this, &OQFlowUnitDialog::set_region);

    // A titled group without a frame: a title above the buttons (a flat group box still draws
    // a line in some styles).
    auto* box = new QWidget(frame);
    box->setObjectName("region_modes");
    region_mode_box_ = box;
    auto* box_layout = new QVBoxLayout(box);
    box_layout->setContentsMargins(0, 0, 0, 0);
    box_layout->addWidget(new QLabel(tr("Copy regions from:"), box));
    auto* grid = new QGridLayout;
    box_layout->addLayout(grid);
    region_mode_group_ = new QButtonGroup(box);
    region_mode_group_->setExclusive(true);
    const QString texts[4] = {tr("All original cells"), tr("Percentage of fine cells"),
                              tr("Most probable cell regions"),
                              tr("Percentage of fine cell volume")};
    const QString tips[4] = {
        tr("If any of the original cells is in a region, then the upscaled cell is in that "
           "region."),
        tr("If the user defined percentage of the fine cells is in a region, then the upscaled "
           "cell is in that region."),
        tr("The upscaled cell is in the most probable region computed from the original cells. If "
           "more than one region have the same frequency, upscaled cell belongs to all these "
           "regions"),
        tr("If the user defined percentage of the fine cell volume is in the region, then the "
           "upscaled cell is in that region.")};
    // The id ties together a button's text, its tip, its place and its entry in
    // region_mode_of_button, so a reordering has to change all of them. Ids fill the grid row by
    // row: id 3 lands in row 1, column 1.
    for (int id = 0; id < 4; ++id) {
        auto* radio = new QRadioButton(texts[id], box);
        radio->setToolTip(tips[id]);
        region_mode_group_->addButton(radio, id);
        grid->addWidget(radio, id / 2, id % 2);
    }
    fine_cell_field_ = new Orvane::OQDoubleLineEdit(box, 50.0);
    fine_volume_field_ = new Orvane::OQDoubleLineEdit(box, 50.0);
    for (QLineEdit* field :
         {static_cast<QLineEdit*>(fine_cell_field_), static_cast<QLineEdit*>(fine_volume_field_)})
        field->setMaximumWidth(80);
    grid->setColumnStretch(3, 1);
    // Column 2 puts each field beside the button it belongs to: id 1 ends row 0 and id 3 ends row
    // 1.
    grid->addWidget(fine_cell_field_, 0, 2);
    grid->addWidget(fine_volume_field_, 1, 2);
    frame_layout->addWidget(box);
    connect(region_mode_group_, &QButtonGroup::idReleased, this,
            &OQFlowUnitDialog::set_region_mode);
    region_mode_group_->button(1)->setChecked(true);
    // Checking a button from code does not emit idReleased, so the fields are brought into line
    // with the initial choice by a direct call.
    set_region_mode(1);
    add_widget_to_extension(frame);

    auto* model_row = new QWidget(window_);
    auto* model_layout = new QHBoxLayout(model_row);
    model_check_ = new QCheckBox(tr("Build grid from stratigraphic model"), model_row);
    model_check_->setToolTip(tr("Use the stratigraphic model information to rebuild the grid."));
    model_check_->setChecked(false);
    model_layout->addWidget(model_check_);
    model_layout->addStretch();
    add_widget_to_extension(model_row);
}

// Sets up the window from the optional arguments sgrid, for_sgrid and mode; args may be null,
// which leaves the defaults in place.
void OQFlowUnitDialog::init(const Orvane::ICommandStub* args) {
    if (!widget_) {
        Orvane::Orvane_assert_internal_error("xmflowunit", __LINE__, "Pointer is nil: %1\n",
                                             "flow_unit_panel_");
        return;
    }
    std::string mode, sgrid, for_sgrid;
    const bool has_sgrid = args && args->get("sgrid", sgrid);
    const bool has_target = args && args->get("for_sgrid", for_sgrid);
    // Has to be settled before the widget's init call, which receives the flag.
    if (args && args->get("mode", mode) && mode == "edit") is_dialog_ = false;

    widget_->init(is_dialog_);
    // Connected before the grid is preset below, so that a selection change caused by the preset
    // also reaches the regions list.
    connect(widget_->getSGridSelector(), &Orvane::OQGObjSelector::selectionChanged, this,
            &OQFlowUnitDialog::update_region_selector);
    // A name that matches no grid leaves the selector as it was.
    if (has_sgrid && Orvane::DarezerLib::instance()->find_sgrid(sgrid))
        widget_->getSGridSelector()->setCurrentText(QString::fromStdString(sgrid));
    if (has_target) {
        const QString target = QString::fromStdString(for_sgrid);
        widget_->getNewSGridLineEdit()->setText(target);
        // Opening proposes a free name made of the one given; edit mode keeps its target.
        if (is_dialog_) widget_->setNewGridName(target);
    }
    // Edit mode passes the grid name straight to the widget, then locks both names. The advanced
    // part goes too, because its options are read only by launch, which apply skips in this mode.
    if (!is_dialog_) {
        widget_->sgridSelectionChanged(QString::fromStdString(sgrid));
        widget_->getSGridSelector()->setEnabled(false);
        widget_->getNewSGridLineEdit()->setEnabled(false);
        advanced_button_->hide();
        advanced_line_->hide();
        extension_->hide();
    }
}

// Runs the whole chain inside the message line and returns whether it went through, which on_ok
// uses to decide on closing.
bool OQFlowUnitDialog::apply() {
    return message_line_->run([this] {
        if (!check()) return false;
        // Launching comes before saving, so a refused command records no activity. In edit mode no
        // command is sent and the chain goes straight to save.
        if (is_dialog_ && !launch()) return false;
        if (!save(is_dialog_)) {
            Orvane::Logger::error(tr("Could not create the upgridding activity.\n").toStdString());
            return false;
        }
        return true;
    });
}

// The window closes only after a successful run; otherwise it stays open with the user's entries.
void OQFlowUnitDialog::on_ok() {
    if (apply()) close_window();
}

void OQFlowUnitDialog::cancel() {
    close_window();
}

// Can be reached more than once, for example from the Cancel button and from the dialog's rejected
// signal. The first call clears shell_, so a later one destroys nothing.
void OQFlowUnitDialog::close_window() {
    // Dropped now, while the list it was given still exists, and not left until this object's
    // destructor, which runs after the window is deleted.
    regions_observer_.reset();
    // The shell deletes the window (and the widget) and then this object, once control is
    // back in the event loop.
    if (shell_) shell_->destroy();
    shell_ = nullptr;
}

void OQFlowUnitDialog::on_help() {
    Orvane::XMHelpManager::instance()->show(
        "help:?context=ReservoirProduction&topic=dox_FlowUnitAnalysis");
}

void OQFlowUnitDialog::on_save_text() {
    if (widget_) widget_->saveUpgridding2Txt();
}

OQFlowUnitPlotWindow* OQFlowUnitDialog::plotWindow() const {
    return plots_;
}

void OQFlowUnitDialog::on_plots() {
    if (!widget_) return;
    // One plot window per analysis; it closes with the analysis window.
    if (!plots_) plots_ = new OQFlowUnitPlotWindow(widget_, window_);
    plots_->show();
    plots_->raise();
    plots_->activateWindow();
}

// Unfolds or folds the advanced part. Folding returns the window to the size and limits it had
// before unfolding, so a resize made in between is not kept.
void OQFlowUnitDialog::show_extension(bool on) {
    if (!window_) return;
    if (on) {
        // Taken before the area is shown, since showing it can change the window's size and
        // limits.
        saved_size_ = window_->size();
        saved_minimum_ = window_->minimumSize();
        saved_maximum_ = window_->maximumSize();
        extension_->show();
        // The window grows by the area, as the section dialogs do, and the table keeps its
        // rows.
        const int spacing = window_->layout() ? window_->layout()->spacing() : 0;
        const QSize area = extension_->sizeHint();
        // Width grows only if the area is wider than the window. Height grows by the area plus one
        // layout gap: 724 with an area of 200 and a spacing of 8 asks for 932.
        resize_within_screen(window_, QSize(std::max(window_->width(), area.width()),
                                            window_->height() + area.height() + spacing));
        return;
    }
    extension_->hide();
    // A default QSize has a width of -1, which means that no size was saved yet and there is
    // nothing to restore.
    if (saved_size_.width() < 0) return;
    // The limits go back first because resize is held within them; a minimum left from the
    // unfolded state would stop the window from shrinking.
    window_->setMinimumSize(saved_minimum_);
    window_->setMaximumSize(saved_maximum_);
    window_->resize(saved_size_);
}

// Moves a widget into the foldable area, which becomes its parent and so its owner. A null widget,
// or a call before the area's layout exists, is ignored.
void OQFlowUnitDialog::add_widget_to_extension(QWidget* widget) {
    if (!widget || !extension_layout_) return;
    if (widget->parentWidget() != extension_) widget->setParent(extension_);
    extension_layout_->addWidget(widget);
}

void OQFlowUnitDialog::set_region(bool on) {
    regions_list_->setEnabled(on);
    // Disabling the box disables the buttons and fields inside it. On enabling, Qt keeps a field
    // disabled that set_region_mode had disabled itself, so the chosen mode still decides which
    // field is open.
    region_mode_box_->setEnabled(on);
}

// Takes a button id, not the mode number of the command: the volume percentage is id 3 here but
// mode 2 there.
void OQFlowUnitDialog::set_region_mode(int id) {
    fine_cell_field_->setEnabled(id == 1);
    fine_volume_field_->setEnabled(id == 3);
}

// Passes the selected grid's name to the regions observer; once close_window has dropped that
// observer, a late selection change is ignored.
void OQFlowUnitDialog::update_region_selector() {
    if (widget_ && regions_observer_)
        regions_observer_->update_gobj(widget_->getSGridSelector()->currentText().toStdString());
}

bool OQFlowUnitDialog::check() {
    // The widget's own check comes first, so the name is looked up only for input it accepts.
    if (!widget_ || !widget_->checkUpgridding()) return false;
    // Only a grid made now may carry the activity; edit mode names a target that may exist.
    const std::string name = widget_->newGridName().toStdString();
    if (is_dialog_ && Orvane::DarezerLib::instance()->exists(name)) {
        Orvane::Logger::fatal(
            tr("The new SGrid name \"%1\" is already used by another object: please type "
               "another name.\n")
                .toStdString(),
            name);
        return false;
    }
    return true;
}

// Turns the advanced options into command text and hands it to the widget, which starts the
// process. Missing regions or an unusable percentage return false before anything is sent.
bool OQFlowUnitDialog::launch() {
    const bool copy_regions = copy_regions_check_->isChecked();
    const QString regions = regions_list_->currentText();
    if (copy_regions && regions.isEmpty()) {
        // An empty list would leave the regions option without value in the command.
        Orvane::Logger::fatal(tr("Please select the regions to copy.\n").toStdString());
        return false;
    }
    std::ostringstream tail;
    // The blanks around each piece keep option names and values apart when the pieces are joined.
    tail << " copy_properties 0 property_sections -1 ";
    tail << " copy_fb_regions " << (fault_block_check_->isChecked() ? 1 : 0) << " copy_regions "
         << (copy_regions ? 1 : 0);
    if (copy_regions) {
        // checkedId gives -1 when no button is checked; raising it to 0 keeps the table index
        // valid and falls back to the first button.
        const int id = std::max(region_mode_group_->checkedId(), 0);
        const int mode = region_mode_of_button[id];
        double percentile = 0;
        // The choice goes by command mode, not button id: button 3 maps to mode 2 and reads the
        // volume field. Modes 0 and 3 use no percentage, so they have no field and percentile
        // stays 0.
        Orvane::OQDoubleLineEdit* field = mode == 1   ? fine_cell_field_
                                          : mode == 2 ? fine_volume_field_
                                                      : nullptr;
        if (field &&
            !percentile_field_value(field, region_mode_group_->button(id)->text(), percentile))
            return false;
        // For region r1, the volume button and a value of 50 this adds "regions r1 region_mode 2
        // percentile 50".
        tail << " regions " << regions.toStdString() << " region_mode " << mode << " percentile "
             << percentile;
    }
    tail << " copy_style 1 model_info " << (model_check_->isChecked() ? 1 : 0);
    if (widget_->launchUpgriddingProcess(tail.str())) return true;
    // The host refused the command and said why: nothing is recorded.
    Orvane::Logger::error(tr("Could not create the upgridding activity.\n").toStdString());
    return false;
}

// Returns false without a widget, which apply reports like any other failed save.
bool OQFlowUnitDialog::save(bool is_dialog) {
    return widget_ && widget_->saveUpgridding(is_dialog);
}

}  // namespace Durvex
