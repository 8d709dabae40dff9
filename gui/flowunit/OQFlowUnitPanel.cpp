/*
 * Holds the settings of one statistics panel and tells the owning widget when they change; the
 * computing is left to the widget and the statistics manager. A derived constructor adds its
 * property selectors, then calls addCommonRows() and finally init(), which fills the method list,
 * connects the controls and loads the grid. From then on a changed property, region, mean,
 * weighting or power ends in settingsChanged(), which raises the out-of-date flag and signals the
 * widget. Colours travel separately: colormapChanged() copies the property's map, watches its
 * style and emits colormapUpdateSignal(). The selectors are all built on one shared grid name
 * value, which changeSGrid() sets.
 */
#include "OQFlowUnitPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Durvex_gui_init.h"
#include "FactoryLib.h"
#include "FlowUnitAveraging.h"
#include "Logger.h"
#include "OQColormapPropertyObserver.h"
#include "OQFlowUnitWidget.h"
#include "OQGObjContextSelector.h"
#include "OQPixmapLib.h"
#include "SGrid.h"
#include "SGridObserver.h"
#include "UpscalerFactories.h"
#include "Value.h"
#include "add_separator.h"

namespace Durvex {

namespace {

// Takes the panel's own reference at once, so the value stays alive whatever the selectors do with
// theirs; the destructor gives it back with unref().
Orvane::StringValue* new_value(const std::string& text = {}) {
    auto* v = new Orvane::StringValue(text);
    v->ref();
    return v;
}

}  // namespace

// Creates only the frame and an empty layout. The selector, combo and edit pointers stay null
// until the derived constructor has run addPropertySelector() and addCommonRows(), so getters such
// as averagingMethod(), which do not test for null, must not be called before that.
OQFlowUnitPanel::OQFlowUnitPanel(OQFlowUnitWidget* widget, int num, bool ratio, Orvane::SGrid* grid,
                                 QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QFrame(parent, flags),
      widget_(widget),
      grid_name_value_(new_value()),
      property_value_(new_value()),
      region_value_(new_value("everywhere")),
      num_(num),
      ratio_(ratio),
      grid_(grid),
      manager_(std::make_unique<FlowUnitStatsManager>()) {
    if (name) setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(10, 10, 10, 10);
    layout_->setSpacing(5);
}

OQFlowUnitPanel::~OQFlowUnitPanel() {
    // The selectors hold references to the values too; they go with the children.
    style_observer_.reset();
    region_observer_.reset();
    for (Orvane::StringValue* v : {grid_name_value_, property_value_, region_value_}) v->unref();
}

// Rows appear in the order of the calls, because each one is appended to layout_. The caller keeps
// the returned pointer; the selector itself is a child of the panel and is deleted with it.
Orvane::OQGObjContextSelector* OQFlowUnitPanel::addPropertySelector(const QString& label,
                                                                    const QString& tip,
                                                                    Orvane::StringValue* value) {
    auto* selector = new Orvane::OQGObjContextSelector(this, false);
    selector->build(label, grid_name_value_, "properties1d", value, false);
    selector->setToolTip(tip);
    auto* row = new QHBoxLayout;
    row->addWidget(selector->label());
    row->addWidget(selector, 1);
    layout_->addLayout(row);
    return selector;
}

// Has to run before init(), which uses the combos, edits and region observer created here without
// testing them, and after the property selectors, so that these rows end up below them.
void OQFlowUnitPanel::addCommonRows() {
    region_selector_ = new Orvane::OQGObjContextSelector(this, false);
    region_selector_->build(tr("Region"), grid_name_value_, "regions_plus", region_value_, false);
    region_observer_ = std::make_unique<SGridObserver>(region_selector_, "regions_plus", "region_0",
                                                       false, true, false);
    auto* region_row = new QHBoxLayout;
    region_row->addWidget(region_selector_->label());
    region_row->addWidget(region_selector_, 1);
    layout_->addLayout(region_row);

    auto* method_row = new QHBoxLayout;
    auto* mean_label = new QLabel(tr("Mean"), this);
    mean_label->setObjectName("averagTextLabel");
    averaging_combo_ = new QComboBox(this);
    averaging_combo_->setObjectName("averagingComboBox");
    averaging_combo_->setEditable(false);
    averaging_combo_->setToolTip(tr("Describe how to average the property within each layer"));
    method_row->addWidget(mean_label);
    method_row->addWidget(averaging_combo_, 1);
    layout_->addLayout(method_row);

    auto* weight_row = new QHBoxLayout;
    weight_row->setSpacing(10);
    vol_check_ = new QCheckBox(tr("Volume weighted"), this);
    vol_check_->setObjectName("volCheckBox");
    vol_check_->setChecked(true);
    vol_check_->setToolTip(tr("The contribution of each cell will be weighted by its volume."));
    power_label_ = new QLabel(tr("Power"), this);
    power_label_->setObjectName("valueTextLabel");
    power_edit_ = new QLineEdit(QStringLiteral("1"), this);
    power_edit_->setObjectName("valueLineEdit");
    power_edit_->setFixedWidth(32);
    for (QWidget* w : {static_cast<QWidget*>(power_label_), static_cast<QWidget*>(power_edit_)})
        w->setToolTip(tr("Power value of the averaging method."));
    weight_row->addWidget(vol_check_);
    weight_row->addWidget(power_label_);
    weight_row->addWidget(power_edit_);
    weight_row->addStretch();
    layout_->addLayout(weight_row);

    add_separator(this, layout_, true, tr("Create flow units"), QString());

    auto* guess_row = new QHBoxLayout;
    guess_row->addWidget(new QLabel(tr("Calculate flow units from:"), this));
    criterion_combo_ = new QComboBox(this);
    criterion_combo_->setEditable(false);
    // The order of these items is part of the logic: getThresholdMethod() casts the current index
    // straight to GuessMethod. Adding or moving an item means changing the enum in step with it.
    criterion_combo_->addItems({tr("number of flow units"), tr("deviation from mean"),
                                tr("deviation from mean (%)"), tr("maximum difference (%)"),
                                tr("maximum threshold"), tr("minimum threshold")});
    criterion_combo_->setToolTip(
        tr("Calculate flow units from::\n") +
        tr("Number of flow units: Group layers with the closest means to create n flow "
           "units.\n") +
        "\n" + tr("Deviation from mean: Group layers with deviations from mean below n.\n") + "\n" +
        tr("Deviation from mean (%): Group layers with deviations from mean below n%.\n") + "\n" +
        tr("Maximum difference (%): Group layers with differences below n%.\n") + "\n" +
        tr("Maximum threshold: Group layers with layer means below n.\n") + "\n" +
        tr("Minimum threshold: Group layers with layer means above n.\n") + "\n");
    criterion_edit_ = new QLineEdit(this);
    criterion_edit_->setObjectName("guessLineEdit");
    criterion_edit_->setMaximumWidth(30);
    guess_button_ = new QPushButton(this);
    guess_button_->setObjectName("mergePushButton");
    guess_button_->setIcon(Orvane::OQPixmapLib::load("flow_units"));
    // Must follow setIcon(), because the size hint takes the icon into account.
    guess_button_->setMaximumSize(guess_button_->sizeHint());
    guess_button_->setToolTip(
        tr("Create Flow Units: Merges layers that meet the specified criterion."));
    guess_row->addWidget(criterion_combo_);
    guess_row->addWidget(criterion_edit_);
    guess_row->addWidget(guess_button_);
    guess_row->addStretch();
    layout_->addLayout(guess_row);
}

// Call it once, at the end of the derived constructor. It reaches updatePropertySelector() through
// changeSGrid(), and that method is pure virtual here, so the base constructor could not make this
// call. A second call would add the method names again and double the connections.
void OQFlowUnitPanel::init(OQFlowUnitWidget* widget) {
    widget_ = widget;
    const std::string folder =
        Orvane::NamingService::path(DurvexGridObjUpscalerFactoriesDomain(), "upgridder");
    // Only the last part of each factory path becomes the item text, and that text is later handed
    // to FlowUnitAveraging to ask whether the method takes a power or volume weights.
    for (const std::string& path : Orvane::FactoryLib::instance()->names(folder))
        averaging_combo_->addItem(QString::fromStdString(Orvane::PathName::basename(path)));
    // Filling the combo does not emit textActivated, so the power and volume controls are matched
    // to the first method by hand. The widget is not connected yet and does not hear this change;
    // changeSGrid() below sends the first signal it receives.
    averagingClicked(averaging_combo_->currentText());

    connect(averaging_combo_, &QComboBox::textActivated, this, &OQFlowUnitPanel::averagingClicked);
    connect(property_selector_, &QComboBox::textActivated, this, &OQFlowUnitPanel::changeProperty);
    connect(region_selector_, &QComboBox::textActivated, this, &OQFlowUnitPanel::changeRegion);
    connect(power_edit_, &QLineEdit::textChanged, this, &OQFlowUnitPanel::powerValueHasChanged);
    connect(vol_check_, &QCheckBox::clicked, this, &OQFlowUnitPanel::volWeightedChecked);
    connect(guess_button_, &QPushButton::clicked, this, &OQFlowUnitPanel::guessFlowUnit);
    connect(criterion_combo_, &QComboBox::textActivated, this, &OQFlowUnitPanel::guessChanged);
    connect(criterion_edit_, &QLineEdit::textChanged, this, &OQFlowUnitPanel::guessChanged);
    if (widget_) {
        connect(this, &OQFlowUnitPanel::guessFlowUnitSignal, widget_,
                &OQFlowUnitWidget::guessFlowUnit);
        // Connected before the first settings change, so that a new panel marks the window's
        // statistics out of date.
        connect(this, &OQFlowUnitPanel::colormapUpdateSignal, widget_,
                &OQFlowUnitWidget::tableUpdate);
        connect(this, &OQFlowUnitPanel::mustBeUpdatedSignal, widget_,
                &OQFlowUnitWidget::panelsUpdate);
    }

    changeSGrid(grid_);
    for (int k = 0; k < 4; ++k) min_[k] = max_[k] = 0;
}

QString OQFlowUnitPanel::getPropertyName() const {
    return property_selector_ ? property_selector_->currentText() : QString();
}

QString OQFlowUnitPanel::getRegionName() const {
    return region_selector_ ? region_selector_->currentText() : QString();
}

QString OQFlowUnitPanel::averagingMethod() const {
    return averaging_combo_->currentText();
}

// Returns 0 for text that does not parse, with or without `ok`. A caller that must tell a typed 0
// from bad text has to pass `ok`, as powerProblem() does.
float OQFlowUnitPanel::getPowerValue(bool* ok) const {
    bool parsed = false;
    const float value = power_edit_->text().toFloat(&parsed);
    if (ok) *ok = parsed;
    return parsed ? value : 0.0f;
}

double OQFlowUnitPanel::powerExponent() const {
    bool parsed = false;
    const double value = power_edit_->text().toDouble(&parsed);
    return parsed ? value : 0.0;
}

// The box keeps its tick while averagingClicked() hides it, so the method is asked first;
// otherwise a hidden tick would count for a method without volume weights. Going back to a
// weighted method brings the user's choice back.
bool OQFlowUnitPanel::isVolWeightedChecked() const {
    return FlowUnitAveraging::takes_volume_weights(averagingMethod().toStdString()) &&
           vol_check_->isChecked();
}

// The parse is tested before the range, because unreadable text yields 0, which lies within [-1;1]
// and would pass as a valid power.
QString OQFlowUnitPanel::powerProblem() const {
    if (!FlowUnitAveraging::takes_power(averagingMethod().toStdString())) return {};
    bool ok = false;
    const float value = getPowerValue(&ok);
    if (!ok) return tr("Cannot evaluate the power value.\n");
    if (!FlowUnitAveraging::power_in_range(value))
        return tr("The power value must be in [-1;1] range.\n");
    return {};
}

// Logs the problem on each failing call; use powerProblem() to ask without reporting.
bool OQFlowUnitPanel::isPowervalueValid() const {
    const QString problem = powerProblem();
    if (problem.isEmpty()) return true;
    Orvane::Logger::fatal(problem.toStdString());
    return false;
}

// The index is the enum value: with "deviation from mean (%)" selected, the third item, the result
// is GuessMethod(2).
FlowUnitStatsManager::GuessMethod OQFlowUnitPanel::getThresholdMethod() const {
    return FlowUnitStatsManager::GuessMethod(criterion_combo_->currentIndex());
}

// The method decides how the same text is read: "3.5" gives 3.5 for a deviation or threshold, but
// fails as a number of flow units, where the result is 0 and `ok` is false.
float OQFlowUnitPanel::getThresholdValue(FlowUnitStatsManager::GuessMethod method, bool* ok) const {
    bool parsed = false;
    float value = 0;
    if (method == FlowUnitStatsManager::GuessMethod::NumberOfFlowUnits)
        value = float(criterion_edit_->text().toInt(&parsed, 10));
    else
        value = criterion_edit_->text().toFloat(&parsed);
    if (ok) *ok = parsed;
    return parsed ? value : 0.0f;
}

void OQFlowUnitPanel::setMinMax(float min, float max, int column) {
    if (column < 0 || column > 3) return;
    min_[column] = min;
    max_[column] = max;
}

// For a column outside 0..3 both arguments are left as they were, so the caller should initialise
// them.
void OQFlowUnitPanel::getMinMax(float& min, float& max, int column) const {
    if (column < 0 || column > 3) return;
    min = min_[column];
    max = max_[column];
}

// Emits the signal when the flag is cleared as well as when it is set, so a directly connected
// slot that calls this back unconditionally would recurse.
void OQFlowUnitPanel::mustBeUpdated(bool on) {
    guess_button_->setEnabled(on);
    must_be_updated_ = on;
    emit mustBeUpdatedSignal();
}

// Touches the button only: the out-of-date flag stays and no signal goes out.
void OQFlowUnitPanel::setGuess(bool on) {
    guess_button_->setEnabled(on);
}

// Recomputes nothing; the new settings take effect when the widget next acts on the flag.
void OQFlowUnitPanel::settingsChanged() {
    guess_button_->setEnabled(true);
    must_be_updated_ = true;
    emit mustBeUpdatedSignal();
}

// Accepts null: the property selectors are then emptied, while the grid name value and the region
// observer keep the previous grid.
void OQFlowUnitPanel::changeSGrid(Orvane::SGrid* grid) {
    grid_ = grid;
    if (grid_) {
        grid_name_value_->set(grid_->name());
        region_observer_->update_gobj(grid_->name());
    }
    // Proposes half the layer count, rounded down: a grid with 9 layers gives "4". Without a grid
    // or cube the text is "5".
    criterion_edit_->setText(grid_ && grid_->cube() ? QString::number(grid_->cube()->nw() / 2)
                                                    : QStringLiteral("5"));
    // Refilling selects the first property, so the earlier choice is not carried over to the new
    // grid.
    updatePropertySelector(getPropertyList());
    settingsChanged();
}

// Only hides the controls that do not apply; their contents survive a change of method.
void OQFlowUnitPanel::averagingClicked(const QString& method) {
    const bool power = FlowUnitAveraging::takes_power(method.toStdString());
    power_label_->setVisible(power);
    power_edit_->setVisible(power);
    vol_check_->setVisible(FlowUnitAveraging::takes_volume_weights(method.toStdString()));
    settingsChanged();
}

void OQFlowUnitPanel::changeProperty(const QString&) {
    settingsChanged();
}

void OQFlowUnitPanel::changeRegion(const QString&) {
    settingsChanged();
}

void OQFlowUnitPanel::volWeightedChecked() {
    settingsChanged();
}

void OQFlowUnitPanel::powerValueHasChanged(const QString&) {
    settingsChanged();
}

// The button is disabled before the signal goes out, so a slot that calls setGuess(true) while
// handling it has the last word. Otherwise the button stays off until a setting or the criterion
// changes, since the same request would be repeated.
void OQFlowUnitPanel::guessFlowUnit() {
    guess_button_->setEnabled(false);
    emit guessFlowUnitSignal(num_, ratio_);
}

// The criterion steers the grouping, not the statistics, so the out-of-date flag is left alone.
void OQFlowUnitPanel::guessChanged(const QString&) {
    guess_button_->setEnabled(true);
}

QStringList OQFlowUnitPanel::getPropertyList() const {
    QStringList names;
    if (!grid_) return names;
    for (int i = 0; i < grid_->property_count(); ++i)
        names << QString::fromStdString(grid_->property(i)->name());
    return names;
}

// More than a getter: it also replaces the stored scale and clip values. The caller owns the
// returned map. On a null result, which a property without a style gives too, the stored values
// stay as they were.
Orvane::Colormap* OQFlowUnitPanel::getColormap(const QString& property) {
    Orvane::GridProperty* p = grid_ ? grid_->find_property(property.toStdString()) : nullptr;
    if (!p || !p->style()) return nullptr;
    color_scale_.emplace(*p);
    low_clip_ = float(color_scale_->low());
    high_clip_ = float(color_scale_->high());
    return new Orvane::Colormap(p->style()->colormap());
}

// Deletes the previous map, so pointers obtained earlier from the const getColormap() become
// invalid. Listeners are told once the new map is in place.
void OQFlowUnitPanel::setColormap(Orvane::Colormap* map) {
    colormap_.reset(map);
    emit colormapUpdateSignal();
}

// An empty or unknown name stops the style watching and leaves the last colour map in place.
void OQFlowUnitPanel::colormapChanged(const QString& property) {
    if (Orvane::Colormap* map = getColormap(property)) setColormap(map);
    Orvane::GridProperty* p = grid_ ? grid_->find_property(property.toStdString()) : nullptr;
    if (!p) {
        style_observer_.reset();
        return;
    }
    // The observer may be the caller (a style update): keep it when it already watches this
    // style rather than deleting it under its own feet.
    if (!style_observer_ || style_observer_->style() != p->style())
        style_observer_ = std::make_unique<OQColormapPropertyObserver>(this, p->style());
    emit colormapUpdateSignal();
}

// Leaves the statistics valid, since a new style alters colours and not means.
void OQFlowUnitPanel::colormapUpdate() {
    colormapChanged(getPropertyName());
}

// With an empty list nothing is selected, and the current text is no property name.
void OQFlowUnitPanel::fillSelector(Orvane::OQGObjContextSelector* selector,
                                   const QStringList& names) {
    selector->clear_items();
    for (const QString& n : names) selector->insert_item(n);
    if (selector->count() > 0) selector->setSelected(0, true);
}

bool OQFlowUnitPanel::isSelectorItem(const Orvane::OQGObjContextSelector* selector,
                                     const QString& text) {
    return selector && !text.isEmpty() && selector->find_item(text) >= 0;
}

}  // namespace Durvex
