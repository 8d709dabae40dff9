/*
 * Carries the common part of the dialogs that make a new stratigraphic grid from sections of an
 * existing one. build_window puts together the header, a scrolling body that build_box fills, the
 * message line and the buttons. A change in the grid selector refreshes sgrid_ first, then the
 * axis editors, cell counts, lists and proposed name that depend on it. OK and Apply run process()
 * through the message line; sections painted on the grid are removed before OK, Cancel or Escape
 * destroys the shell.
 */
#include "OQSGSectionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <sstream>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "DeleteAction.h"
#include "Durvex_gui_init.h"
#include "ICommandStub.h"
#include "Logger.h"
#include "OQApplyMessageLine.h"
#include "OQFittingScrollArea.h"
#include "OQGObjSelector.h"
#include "OQMultiComboBox.h"
#include "OQPixmapLib.h"
#include "SGrid.h"
#include "SGridObserver.h"
#include "Strings.h"
#include "Value.h"
#include "XMQShell.h"
#include "build_unused_name.h"
#include "screen_room.h"

namespace Durvex {

namespace {

// A 14 x 8 double chevron in black, pointing down or up.
QPixmap chevron(bool up) {
    QPixmap pixmap(14, 8);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    // Draws two strokes four pixels apart, each with its tip three pixels from its base. Pointing
    // up, the tips are at y 0 and 4 with bases at 3 and 7; pointing down, the tips are at 7 and 3
    // with bases at 4 and 0, so both fit the height of 8.
    for (int row = 0; row < 2; ++row) {
        const int tip = up ? row * 4 : 7 - row * 4;
        const int base = up ? tip + 3 : tip - 3;
        painter.drawLine(3, base, 7, tip);
        painter.drawLine(7, tip, 11, base);
    }
    return pixmap;
}

}  // namespace

OQSGSectionDialog::OQSGSectionDialog(bool paint)
    : QWidget(nullptr), paint_(paint), selection_value_(new Orvane::StringValue()) {
    // The dialog keeps its own reference, so the value handed to the selector stays valid until
    // the destructor gives that reference back.
    selection_value_->ref();
}

OQSGSectionDialog::~OQSGSectionDialog() {
    delete regions_observer_;
    delete properties_observer_;
    selection_value_->unref();
}

void OQSGSectionDialog::init(Orvane::ICommandStub* stub) {
    if (!grid_selector_) {
        Orvane::Orvane_assert_internal_error("xmsgresize", 624, "Pointer is nil: %1\n",
                                             "gridSelector_");
        return;
    }
    std::string name;
    // A name that matches no existing grid is ignored and the selector keeps its current choice.
    if (stub && stub->get("sgrid", name) && Orvane::DarezerLib::instance()->find_sgrid(name))
        grid_selector_->setCurrentText(QString::fromStdString(name));
}

Orvane::XMShell* OQSGSectionDialog::build_window(QWidget* content, const QString& title,
                                                 const QString& description,
                                                 const std::string& shell_name) {
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout();
    header->setSpacing(4);
    auto* pixmap = new QLabel(content);
    pixmap->setPixmap(Orvane::OQPixmapLib::load("module_reservoir_modeling"));
    header->addWidget(pixmap);
    auto* text = new QLabel(description, content);
    text->setAlignment(Qt::AlignCenter);
    header->addWidget(text, 1);
    layout->addLayout(header);

    // The body scrolls where the screen is too small for it, so that the buttons stay in sight.
    auto* inner = new QWidget;
    auto* body = new QVBoxLayout(inner);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(4);
    auto* scroll = new OQFittingScrollArea(inner, content);
    scroll->setObjectName("body_scroll");
    layout->addWidget(scroll, 1);
    // Runs before message_line_ and shell_ are set below, so build_box must not use either of
    // them.
    build_box(inner, body);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(4);
    // Returns the button so that each call can be connected on the spot; the order of the calls is
    // the order in the row.
    const auto add_button = [&](const QString& label, const QString& tip) {
        auto* button = new QPushButton(label, content);
        button->setToolTip(tip);
        buttons->addWidget(button);
        return button;
    };
    connect(add_button(tr("OK"), tr("Apply (close window)")), &QPushButton::clicked, this,
            &OQSGSectionDialog::on_ok);
    // The result of process() is dropped because the window stays open either way. message_line_
    // is read at the click, so it may be created after this connection.
    connect(add_button(tr("Apply"), tr("Apply (leave window open)")), &QPushButton::clicked, this,
            [this] { message_line_->run([this] { return process(); }); });
    connect(add_button(tr("Cancel"), tr("Cancel (close window)")), &QPushButton::clicked, this,
            &OQSGSectionDialog::cancel);
    connect(add_button(tr("Help"), tr("Launch help")), &QPushButton::clicked, this,
            &OQSGSectionDialog::on_help);
    message_line_ = new OQApplyMessageLine(content);
    layout->addWidget(message_line_);
    layout->addLayout(buttons);
    // Adds up what the window needs outside the scrolling body. With margins and spacing of 8 that
    // is 16 for the margins, 16 for the two gaps around the body and 8 for the gap of the message
    // line, plus the header, the buttons and one text line.
    scroll->setReservedHeight(header->sizeHint().height() + buttons->sizeHint().height() +
                              layout->contentsMargins().top() + layout->contentsMargins().bottom() +
                              2 * layout->spacing() +
                              // room for a one-line refusal shown above the buttons
                              message_line_->fontMetrics().lineSpacing() + layout->spacing());

    // Escape on a dialog window is Cancel: the window goes with its painting, not only hides.
    if (auto* window = qobject_cast<QDialog*>(content))
        connect(window, &QDialog::rejected, this, &OQSGSectionDialog::cancel);
    auto* shell = new Orvane::XMQShell(content, shell_name, title);
    // Ties the life of this object to the shell, which is why on_ok and cancel destroy the shell
    // and do not delete the dialog themselves.
    shell->set_delete_action(new Orvane::DeleteAction(this));
    shell_ = shell;
    return shell_;
}

QWidget* OQSGSectionDialog::build_selector(QWidget* parent) {
    grid_selector_ = new Orvane::OQGObjSelector(parent, "SGrid");
    grid_selector_->build(tr("Based on Stratigraphic Grid"), selection_value_, true, true);
    grid_selector_->setEditable(false);
    connect(grid_selector_, &Orvane::OQGObjSelector::selectionChanged, this,
            &OQSGSectionDialog::on_sgrid_name_changed);
    grid_selector_->setToolTip(tr("Select the stratigraphic grid you want to work on."));
    // One width whatever the list holds and however wide the window is: the pick button stays
    // beside the list.
    QComboBox* list = grid_selector_->combo();
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(24);
    if (auto* row = qobject_cast<QBoxLayout*>(grid_selector_->layout())) {
        row->setStretchFactor(list, 0);
        row->addStretch(1);
    }
    // A selection made inside build() comes before the connection above and does not reach
    // on_sgrid_name_changed, so sgrid_ is read here once.
    update_sgrid();
    if (paint_) unPaintSections();
    return grid_selector_;
}

void OQSGSectionDialog::build_name_row(QWidget* parent, QLayout* layout) {
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    auto* label = new QLabel(tr("Name"), parent);
    new_name_edit_ = new QLineEdit(parent);
    new_name_edit_->setObjectName("new_name");
    label->setToolTip(tr("Type the new name of the SGrid"));
    new_name_edit_->setToolTip(tr("Type the new name of the SGrid"));
    row->addWidget(label);
    row->addWidget(new_name_edit_, 1);
    // The plain QLayout interface has no addLayout, so the row goes in as an item. Its widgets
    // therefore need the explicit parent given to them above.
    layout->addItem(row);
}

QComboBox* OQSGSectionDialog::build_axis_row(QWidget* parent, QLayout* layout) {
    auto* row = new QHBoxLayout();
    auto* label = new QLabel(tr("Direction"), parent);
    auto* box = new QComboBox(parent);
    box->setObjectName("axis_box");
    box->setEditable(false);
    box->setInsertPolicy(QComboBox::NoInsert);
    // The labels also serve as keys: node_count compares against the same translated texts, so
    // both places must change together.
    box->addItems({tr("Axis I"), tr("Axis J"), tr("Axis K")});
    const QString tip = tr("Choose the axis along which you want to merge the sections.");
    label->setToolTip(tip);
    box->setToolTip(tip);
    row->addWidget(label);
    row->addStretch(1);
    row->addWidget(box);
    layout->addItem(row);
    return box;
}

QCheckBox* OQSGSectionDialog::add_check_row(QWidget* parent, QLayout* layout, const QString& text,
                                            const QString& tip, bool on) {
    auto* check = new QCheckBox(text, parent);
    check->setToolTip(tip);
    check->setChecked(on);
    layout->addWidget(check);
    return check;
}

// The axis box is returned and not stored, and neither it nor the two check boxes are connected
// here; reacting to them is left to the caller.
QComboBox* OQSGSectionDialog::build_definition_rows(QWidget* frame, QLayout* layout,
                                                    bool copy_regions_on) {
    build_name_row(frame, layout);
    layout->addWidget(build_selector(frame));
    QComboBox* axis_box = build_axis_row(frame, layout);
    copy_properties_check_ = add_check_row(frame, layout, tr("Copy properties"),
                                           tr("Properties will be copied to the new Grid"), false);
    copy_properties_check_->setObjectName("copy_properties");
    copy_regions_check_ =
        add_check_row(frame, layout, tr("Copy regions"),
                      tr("Regions will be copied to the new Grid"), copy_regions_on);
    copy_regions_check_->setObjectName("copy_regions");
    return axis_box;
}

void OQSGSectionDialog::build_graphic_attributes(QWidget* parent, QLayout* layout) {
    auto* group = new QGroupBox(tr("Graphic Attributes"), parent);
    auto* group_layout = new QVBoxLayout(group);
    show_sections_check_ = add_check_row(
        group, group_layout, tr("Show selected sections"),
        tr("toggle on if you want the selected cell sections beeing painted on the grid"), false);
    show_sections_check_->setObjectName("show_sections");
    // Connected after the initial state is set, so building the box does not trigger painting or
    // unpainting.
    connect(show_sections_check_, &QCheckBox::toggled, this, &OQSGSectionDialog::set_paint);
    layout->addWidget(group);
}

long OQSGSectionDialog::node_count(const QString& axis_label) const {
    // A result of 0 stands for no grid, no cube or an unknown label. Otherwise the result counts
    // nodes, one more than the cells along the axis.
    if (!sgrid_ || !sgrid_->cube()) return 0;
    const QString labels[3] = {tr("Axis I"), tr("Axis J"), tr("Axis K")};
    for (int a = 0; a < 3; ++a)
        if (axis_label == labels[a]) return (*sgrid_->cube())[a];
    return 0;
}

void OQSGSectionDialog::update_sgrid() {
    sgrid_ = grid_selector_ ? Orvane::DarezerLib::instance()->find_sgrid(
                                  grid_selector_->currentText().toStdString())
                            : nullptr;
}

void OQSGSectionDialog::on_sgrid_name_changed() {
    if (paint_) unPaintSections();
    // Has to come before the calls below: node_count answers from sgrid_, so axis limits and cell
    // counts would otherwise still describe the previous grid.
    update_sgrid();
    update_axis_edt();
    updateCells();
    const std::string name = grid_selector_ ? grid_selector_->currentText().toStdString() : "";
    // The observers exist only once a subclass has built its lists, and a selection can change
    // before that.
    if (regions_observer_) regions_observer_->update_gobj(name);
    if (properties_observer_) properties_observer_->update_gobj(name);
    if (proposes_names_) propose_new_name();
}

void OQSGSectionDialog::propose_new_name() {
    if (!new_name_edit_ || !grid_selector_ || grid_selector_->currentText().isEmpty()) return;
    // A name the user typed stays as typed; Apply checks it.
    const QString text = new_name_edit_->text();
    // new_grid_name_ remembers the last proposal. A field that still shows it, or is empty, gets a
    // fresh proposal for the newly selected grid; a different text counts as typed.
    if (!text.isEmpty() && text != new_grid_name_) return;
    build_unused_name(grid_selector_->currentText().toStdString(), new_grid_name_);
    new_name_edit_->setText(new_grid_name_);
}

bool OQSGSectionDialog::make_new_grid(const std::ostringstream& command) {
    // A refused command keeps the window open; the host has said why.
    if (!Orvane::CommandExecuterAction::execute(command)) return false;
    // The name just used is now taken, so the field moves on to an unused one and another Apply
    // does not stop at the name check.
    setNewGridName(new_name_edit_->text());
    return true;
}

void OQSGSectionDialog::send_sections_attribute(const std::string& value) {
    const std::string grid = grid_selector_->currentText().toStdString();
    std::ostringstream cmd;
    // Three commands go out as one text: set the attribute, update the style, redraw the cameras.
    // The value is followed directly by the next command, so it must bring its own quotes and
    // closing semicolon.
    cmd << "orvane on Style " << grid << " set attribute *sections value " << value
        << "orvane on Style " << grid << " update ;"
        << "orvane update all cameras" << std::ends;
    Orvane::CommandExecuterAction::execute(cmd);
}

void OQSGSectionDialog::unPaintSections() {
    if (!grid_selector_ || grid_selector_->currentText().isEmpty()) return;
    // Same layout as in paint_sections, with all three axes in their "0 0" form and no section
    // entries.
    send_sections_attribute("\" 3 1 0 0 2 0 0 3 0 0\";");
}

void OQSGSectionDialog::paint_sections(int axis, const std::string& entries, int count) {
    // With painting off this returns without a message, so callers need not test paint_
    // themselves.
    if (!paint_) return;
    if (!grid_selector_ || grid_selector_->currentText().isEmpty()) {
        Orvane::Logger::warning(
            tr("Please provide a sgrid for painting the sections on\n").toStdString());
        return;
    }
    std::ostringstream value;
    // The leading number counts the entries of this axis plus one for each of the other two. For
    // axis 2 with one entry it is 3, followed by the entry, then "1 0 0" and "3 0 0". The entries
    // are written straight after the number, so they must begin with a blank.
    value << "\" " << count + 2 << entries;
    for (int other = 1; other <= 3; ++other)
        if (other != axis) value << " " << other << " 0 0";
    value << "\" ;";
    send_sections_attribute(value.str());
}

void OQSGSectionDialog::set_paint(bool on) {
    // Set before repainting, because paint_sections does nothing while paint_ is false.
    paint_ = on;
    if (on)
        updatePaintedSections();
    else
        unPaintSections();
}

void OQSGSectionDialog::on_ok() {
    // When process() fails the window stays open with its painting, so the user can correct the
    // input and try again.
    if (!message_line_->run([this] { return process(); })) return;
    if (paint_) unPaintSections();
    // Deleting the shell deletes this dialog: leave that to the event loop.
    if (shell_) shell_->destroy();
}

void OQSGSectionDialog::cancel() {
    // Must precede destroy(), as the command takes the grid's name from the selector. Escape
    // reaches this method too, through the dialog's rejected signal.
    if (paint_) unPaintSections();
    if (shell_) shell_->destroy();
}

void OQSGSectionDialog::setNewGridName(const QString& name) {
    QString proposal;
    if (build_unused_name(name.toStdString(), proposal) && new_name_edit_)
        new_name_edit_->setText(proposal);
    // Recording the proposal lets propose_new_name see later that this text was not typed by the
    // user.
    new_grid_name_ = proposal;
}

bool OQSGSectionDialog::check_name_token() const {
    const std::string name = new_name_edit_ ? new_name_edit_->text().toStdString() : "";
    // The result is empty for a usable name; otherwise it is worded to continue the sentence in
    // the message below. Names go into commands unquoted, where a blank would split one name into
    // two words.
    const std::string problem = Orvane::token_problem(name);
    if (problem.empty()) return true;
    Orvane::Logger::fatal(tr("The new sgrid name \"%1\" %2: please type a name without blanks, "
                             "\";\", double quotes or control characters\n")
                              .toStdString(),
                          name, problem);
    return false;
}

bool OQSGSectionDialog::check() {
    if (!new_name_edit_ || new_name_edit_->text().isEmpty()) {
        Orvane::Logger::fatal(tr("Please provide a new sgrid name\n").toStdString());
        return false;
    }
    // Comes after the test for an empty field, which has its own message, and before the lookup,
    // so that only a well-formed name is searched for.
    if (!check_name_token()) return false;
    // An object of any kind blocks the name, not only another grid.
    if (const std::string name = new_name_edit_->text().toStdString();
        Orvane::DarezerLib::instance()->exists(name)) {
        Orvane::Logger::fatal(
            tr("The new sgrid name \"%1\" is already used by another object: please type "
               "another name\n")
                .toStdString(),
            name);
        return false;
    }
    if (!grid_selector_ || grid_selector_->currentText().isEmpty()) {
        Orvane::Logger::fatal(
            tr("Please provide a sgrid to based the computation on\n").toStdString());
        return false;
    }
    // Looked up again by name, because the grid may have been deleted or replaced since it was
    // selected. After a true result sgrid_ is not null.
    update_sgrid();
    if (!sgrid_) {
        Orvane::Logger::fatal(
            tr("Please provide a sgrid to based the computation on (No grid found)\n")
                .toStdString());
        return false;
    }
    return true;
}

// Only enables or disables the list, and does nothing while no list has been built.
void OQSGSectionDialog::set_region(bool on) {
    if (regions_list_) regions_list_->setEnabled(on);
}

void OQSGSectionDialog::set_properties(bool on) {
    if (properties_list_) properties_list_->setEnabled(on);
}

void OQSGSectionDialog::build_extension(QWidget* parent, QVBoxLayout* layout) {
    QIcon icon;
    // The icon follows the checked state of the button: down while the parameters are hidden, up
    // while they are shown.
    icon.addPixmap(chevron(false), QIcon::Normal, QIcon::Off);
    icon.addPixmap(chevron(true), QIcon::Normal, QIcon::On);
    advanced_button_ = new QPushButton(icon, tr("Advanced"), parent);
    advanced_button_->setFlat(true);
    advanced_button_->setCheckable(true);
    advanced_button_->setCursor(Qt::PointingHandCursor);
    advanced_button_->setToolTip(tr("Click here to display the advanced parameters"));
    connect(advanced_button_, &QPushButton::toggled, this, &OQSGSectionDialog::show_extension);

    auto* row = new QHBoxLayout();
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    row->addWidget(line, 1);
    row->addWidget(advanced_button_, 0);
    layout->addLayout(row);

    extension_ = new QWidget(parent);
    extension_layout_ = new QVBoxLayout(extension_);
    extension_layout_->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(extension_);
    // Hidden to agree with the button, which starts unchecked; the first toggle then opens the
    // panel.
    extension_->hide();
}

void OQSGSectionDialog::add_widget_to_extension(QWidget* w) {
    // build_extension must have run before, otherwise the widget is neither placed nor given a new
    // parent.
    if (!w || !extension_) return;
    if (w->parentWidget() != extension_) w->setParent(extension_);
    extension_layout_->addWidget(w);
}

void OQSGSectionDialog::show_extension(bool on) {
    if (!extension_) return;
    QWidget* window = extension_->window();
    if (on) {
        // The size and its limits are taken before the panel is shown, so that closing it can
        // bring back the window as it was.
        saved_size_ = window->size();
        saved_min_size_ = window->minimumSize();
        saved_max_size_ = window->maximumSize();
        extension_->show();
        // The window grows by the parameters shown, within the screen; the body scrolls
        // beyond.
        for (QWidget* w = extension_->parentWidget(); w; w = w->parentWidget()) {
            // Recalculates the layouts from the panel outwards to the window. Without this the
            // size hint read below could still be the one from before the panel appeared.
            if (w->layout()) w->layout()->activate();
            if (w == window) break;
        }
        // Takes the larger value in each direction, so the request never shrinks the window: a
        // size of 500 x 400 with a hint of 450 x 600 asks for 500 x 600.
        resize_within_screen(window, window->size().expandedTo(window->sizeHint()));
    } else {
        extension_->hide();
        // No valid size has been saved when the panel was never opened, so there is nothing to
        // restore.
        if (!saved_size_.isValid()) return;
        // The limits go back before the size, because resize() is held within the limits in force
        // at that moment.
        window->setMinimumSize(saved_min_size_);
        window->setMaximumSize(saved_max_size_);
        window->resize(saved_size_);
    }
}

}  // namespace Durvex
