/*
 * Builds the window in which the layers of a stratigraphic grid are numbered into flow units,
 * compared by statistics and sent off as a coarser grid. The table is the model: column 0 holds
 * the flow unit number of a layer, the last column its stratigraphic unit, and each panel owns a
 * block of four columns between them. Edits rewrite column 0, mark the statistics out of date and
 * run updateStatistics, which lets the panels' managers compute and then fills the blocks. The
 * command built by launchUpgriddingProcess relies on the conditions tested by checkUpgridding, and
 * saveUpgridding records the result in the grid's activities.
 */
#include "OQFlowUnitWidget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "Answerer.h"
#include "ColormapLib.h"
#include "CommandLib.h"
#include "DarezerLib.h"
#include "Durvex_gui_init.h"
#include "FlowUnitSections.h"
#include "FlowUnitTextReport.h"
#include "GridCoarseningData.h"
#include "Logger.h"
#include "OQFlowUnitPropertyPanel.h"
#include "OQFlowUnitRatioPanel.h"
#include "OQGObjSelector.h"
#include "OQPixmapLib.h"
#include "OQTable.h"
#include "PercentageJobTracer.h"
#include "PluginManager.h"
#include "SGrid.h"
#include "SGridGridCoarseningModificationActivityData.h"
#include "SGridUpgriddingActivityData.h"
#include "Value.h"
#include "add_separator.h"
#include "build_unused_name.h"
#include "flow_unit_cell_text.h"

namespace Durvex {

namespace {

// Posted to the table header so that the panels follow its layout once it is done.
constexpr QEvent::Type header_layout_done = QEvent::Type(1001);

// The two shades alternate in the first and last columns; white is also the fallback where no
// colour can be worked out.
const QColor white(255, 255, 255);
const QColor cyan(0, 255, 255);

// Returns markup, not plain text: init sets both count labels to Qt::RichText so that the tags are
// rendered.
QString blue_bold(int number) {
    return QStringLiteral("<b><font color=\"#0000ff\">%1</font></b>").arg(number);
}

// The first button is the default; Escape answers "&No" of two buttons, "&Cancel" of three.
int ask(const QString& text, const std::vector<std::string>& buttons) {
    // Callers compare the result with button positions, so 0 means the first button, which is
    // "&Yes" in the questions asked here.
    return Orvane::Answerer::instance()->question(QObject::tr("Flow Unit").toStdString(),
                                                  text.toStdString(), buttons, 0,
                                                  int(buttons.size()) - 1);
}

}  // namespace

// Creates only the scroll area and its empty inner frame; the controls come with init, which is
// why many methods test their widget pointers before use.
OQFlowUnitWidget::OQFlowUnitWidget(QWidget* parent, const char* name)
    : QScrollArea(parent), grid_value_(new Orvane::StringValue), inner_(new QFrame) {
    if (name) setObjectName(name);
    // Holds a reference on the value for the lifetime of the window; the destructor gives it back
    // with unref.
    grid_value_->ref();
    // Without a "flag" map the member keeps its default state, and getDeltaColor falls back to
    // white when a colour cannot be read from it.
    if (const Orvane::Colormap* flag = Orvane::ColormapLib::instance()->find("flag"))
        flag_map_ = *flag;
    // The scroll area takes ownership of the frame, so the destructor does not delete it.
    setWidget(inner_);
    // The inner frame follows the viewport, never smaller than its contents need.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

OQFlowUnitWidget::~OQFlowUnitWidget() {
    // Panels first: they hold observers of the grid and its styles.
    for (auto* p : ratio_panels_) delete p;
    for (auto* p : property_panels_) delete p;
    // The vectors still hold the freed pointers, so they are emptied before any lookup such as
    // getPropertyPanel could return one.
    ratio_panels_.clear();
    property_panels_.clear();
    grid_value_->unref();
}

// ---------------------------------------------------------------------------------------------
// Controls

void OQFlowUnitWidget::init(bool is_dialog) {
    // Widgets are created top to bottom, then connected, then given their first state. The
    // connections need the table and buttons to exist, and the closing calls need the layouts.
    auto* form = new QVBoxLayout(inner_);
    form->setObjectName("Form3Layout");
    form->setContentsMargins(4, 4, 4, 4);
    form->setSpacing(4);

    // The grid selector and the name field share one container so that set_is_dialog can hide them
    // together.
    grid_area_ = new QWidget(inner_);
    auto* area = new QVBoxLayout(grid_area_);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(4);
    add_separator(grid_area_, area, true, tr("Select a grid to analyze and name the new grid"),
                  QString());
    auto* grid_row = new QHBoxLayout;
    grid_selector_ = new Orvane::OQGObjSelector(grid_area_, "SGrid", "selStraticomboBox");
    grid_selector_->setMinimumWidth(200);
    grid_selector_->build(tr("Stratigraphic grid"), grid_value_, true, true);
    grid_selector_->setToolTip(tr("Specifies the grid that contains the properties to analyze."));
    auto* new_label = new QLabel(tr("New grid"), grid_area_);
    new_grid_edit_ = new QLineEdit(grid_area_);
    for (QWidget* w : {static_cast<QWidget*>(new_label), static_cast<QWidget*>(new_grid_edit_)})
        w->setToolTip(
            tr("Specifies the name of a new grid that will contain the merged K-layers."));
    grid_row->addWidget(grid_selector_);
    grid_row->addSpacing(10);
    grid_row->addWidget(new_label);
    grid_row->addWidget(new_grid_edit_);
    grid_row->addStretch();
    area->addLayout(grid_row);
    form->addWidget(grid_area_);
    // The name is taken as typed; a free one is proposed only when the grid changes.
    connect(new_grid_edit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { new_grid_name_ = text; });

    auto* count_row = new QHBoxLayout;
    layer_count_label_ = new QLabel(inner_);
    flow_unit_count_label_ = new QLabel(inner_);
    for (QLabel* l : {layer_count_label_, flow_unit_count_label_}) l->setTextFormat(Qt::RichText);
    count_row->addWidget(new QLabel(tr("Total layers:"), inner_));
    count_row->addWidget(layer_count_label_);
    count_row->addSpacing(20);
    count_row->addWidget(new QLabel(tr("Total flow units:"), inner_));
    count_row->addWidget(flow_unit_count_label_);
    count_row->addStretch();
    form->addLayout(count_row);

    add_separator(inner_, form, true, QString(), QString());
    auto* guide = new QLabel(tr("Specify at least one property to analyze, and then update the "
                                "table with the calculated values for each layer.\n") +
                                 tr("You can then create flow units and insert or merge layers."),
                             inner_);
    // Wrapped where the window is narrow, so that it is read whole at any width.
    guide->setWordWrap(true);
    form->addWidget(guide);

    add_separator(inner_, form, true, tr("Specify the number of properties and ratios to analyze."),
                  QString());
    auto* spin_row = new QHBoxLayout;
    spin_row->setSpacing(10);
    auto* prop_label = new QLabel(tr("Properties"), inner_);
    prop_label->setObjectName("numPropTextLabel");
    // A QSpinBox starts at 0 with a range of 0 to 99, which agrees with the empty panel lists;
    // both spin boxes rely on it, as resizeTable compares the requested count with the lists.
    property_spin_ = new QSpinBox(inner_);
    property_spin_->setObjectName("numPropSpinBox");
    for (QWidget* w : {static_cast<QWidget*>(prop_label), static_cast<QWidget*>(property_spin_)})
        w->setToolTip(tr("Enter the number of properties to analyze."));
    auto* ratio_label = new QLabel(tr("Ratios"), inner_);
    ratio_label->setObjectName("numRatiotextLabel");
    ratio_spin_ = new QSpinBox(inner_);
    ratio_spin_->setObjectName("numRatiosSpinBox");
    for (QWidget* w : {static_cast<QWidget*>(ratio_label), static_cast<QWidget*>(ratio_spin_)})
        w->setToolTip(tr("Enter the number of property ratios to analyze."));
    spin_row->addWidget(prop_label);
    spin_row->addWidget(property_spin_);
    spin_row->addWidget(ratio_label);
    spin_row->addWidget(ratio_spin_);
    spin_row->addStretch();
    form->addLayout(spin_row);

    add_separator(inner_, form, true, tr("Select one or more properties and update the table."),
                  QString());
    auto* panel_row = new QHBoxLayout;
    panel_row->setSpacing(0);
    button_column_ = new QFrame(inner_);
    button_column_->setFrameShape(QFrame::NoFrame);
    auto* buttons = new QVBoxLayout(button_column_);
    buttons->setContentsMargins(0, 0, 4, 0);
    // Buttons are children of button_column_, whose minimum width decides how narrow table column
    // 0 may become in resizeOQFlowUnitPanel.
    auto make_button = [this](const QString& text, const char* name, const char* pixmap,
                              const QString& tip) {
        auto* b = new QPushButton(Orvane::OQPixmapLib::load(pixmap), text, button_column_);
        b->setObjectName(name);
        b->setToolTip(tip);
        return b;
    };
    update_button_ = make_button(
        tr("Update"), "updateStatsPushButton", "action",
        tr("Calculates statistics for each property or ratio and fills the values in the table."));
    reset_button_ = make_button(tr("Reset"), "resetPushButton", "not_present",
                                tr("Reset flow unit definitions"));
    insert_button_ = make_button(tr("Insert"), "addPushButton", "table_insert_row_above.xpm",
                                 tr("Insert Flow Unit"));
    merge_button_ = make_button(tr("Merge"), "mergePushButton", "table_merge_rows",
                                tr("Merge with Flow Unit Above"));
    buttons->addWidget(update_button_);
    buttons->addWidget(reset_button_);
    add_separator(button_column_, buttons, true, QString(), QString());
    buttons->addSpacing(6);
    buttons->addWidget(insert_button_);
    buttons->addWidget(merge_button_);
    buttons->addStretch();
    panel_row->addWidget(button_column_);
    // Panels stand in this layout in the same order as their column blocks in the table,
    // properties first and then ratios. The zero spacing here and in the row keeps each panel
    // directly above its block.
    panel_layout_ = new QHBoxLayout;
    panel_layout_->setSpacing(0);
    panel_row->addLayout(panel_layout_);
    panel_row->addStretch();
    form->addLayout(panel_row);

    buildTable();
    // The stretch factor gives the spare height of the window to the table, since the other rows
    // have none.
    form->addWidget(table_, 20);

    connectSelector(true);
    connect(property_spin_, &QSpinBox::valueChanged, this,
            &OQFlowUnitWidget::numPropertyPanelChanged);
    connect(ratio_spin_, &QSpinBox::valueChanged, this, &OQFlowUnitWidget::numRatioPanelChanged);
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { tableSelectionChanged(row, column); });
    // Qt calls slots in the order they were connected, so the statistics are computed before
    // update_guess touches the panels. Insert and Merge below follow the same pattern.
    connect(update_button_, &QPushButton::clicked, this, &OQFlowUnitWidget::updateStatistics);
    connect(update_button_, &QPushButton::clicked, this, &OQFlowUnitWidget::update_guess);
    connect(insert_button_, &QPushButton::clicked, this, &OQFlowUnitWidget::addFlowUnit);
    connect(insert_button_, &QPushButton::clicked, this, &OQFlowUnitWidget::update_guess);
    connect(merge_button_, &QPushButton::clicked, this, &OQFlowUnitWidget::mergeFlowUnit);
    connect(merge_button_, &QPushButton::clicked, this, &OQFlowUnitWidget::update_guess);
    // Reset has no second connection to update_guess because initTableLayers calls it, and only
    // when the user has agreed.
    connect(reset_button_, &QPushButton::clicked, this, &OQFlowUnitWidget::resetFlowUnit);
    // A click on a row header goes through the same path as the arrow keys, so the current cell
    // moves too and the buttons follow it.
    connect(table_->verticalHeader(), &QHeaderView::sectionClicked, this,
            &OQFlowUnitWidget::tableVHeaderReleased);
    QHeaderView* header = table_->horizontalHeader();
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this,
            &OQFlowUnitWidget::resizeAllOQFlowUnitPanel);
    // Any change of column width, by the user or by code, refits the panels. resizeOQFlowUnitPanel
    // counts on this signal when it widens column 0.
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int) { resizeAllOQFlowUnitPanel(column); });
    // The filter sees header events before the header does; eventFilter uses them to refit the
    // panels after a resize or double click.
    header->installEventFilter(this);

    resizeTable(0, 0);
    statsMustBeUpdated(false);
    set_is_dialog(is_dialog);
    // No row is current yet, so there is nothing to split or merge; tableSelectionChanged takes
    // over from here.
    insert_button_->setEnabled(false);
    merge_button_->setEnabled(false);
    resizeAllOQFlowUnitPanel(0);
    updateNumLayers();
    updateNumFlowUnit();
    resize(minimumSizeHint().expandedTo(QSize(800, 724)));
    inner_->resize(760, 724);
}

// Starts with the two fixed columns and no rows. Panel blocks are later inserted between the two,
// so the stratigraphic column is found with lastColumn and not by a fixed index.
void OQFlowUnitWidget::buildTable() {
    table_ = new OQTable(this, inner_, "flowUnitTable");
    table_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    table_->setColumnCount(2);
    table_->setHorizontalHeaderItem(0, new QTableWidgetItem(tr("Flow Unit")));
    table_->setHorizontalHeaderItem(1, new QTableWidgetItem(tr("Stratigraphic Unit")));
    table_->resizeColumnToContents(0);
    table_->resizeColumnToContents(1);
    table_->setRowCount(0);
    table_->setShowGrid(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells change only through code: a number typed into column 0 could break the rising order
    // that numFlowUnits and sizeFlowUnit depend on.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setSectionsMovable(false);
    // Panels are matched to columns by index, so a column dragged elsewhere would no longer stand
    // under its panel.
    table_->horizontalHeader()->setSectionsMovable(false);
    // If the table scrolled sideways by itself, the panels above would lose their columns; the
    // outer scroll area moves both together.
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // By the formulas quoted here, a layer mean of 12 against a flow unit mean of 10 is a
    // difference of 20%, and P50 = 100 with P84.1 = 40 is a heterogeneity of 0.6.
    table_->horizontalHeader()->setToolTip(
        tr("Table Statistics:\n") +
        tr("Flow Unit: A group of n layers with the same fluid-flow feature (generally smaller "
           "than a stratigraphic unit).\n") +
        "\n" + tr("Layer Mean: The mean (average) of the property values in one layer.\n") + "\n" +
        tr("Flow-Unit Mean: The mean (average) of the property values in one flow unit.\n") + "\n" +
        tr("% Difference: The difference between the Layer Mean and the Flow-Unit Mean: ([Layer "
           "Mean - Flow-Unit Mean]/Flow Unit Mean) %.\n") +
        "\n" +
        tr("Heterogeneity: The Dykstra-Parsons coefficient for one layer: VDP=(P50-P84.1)/P50 "
           "where P84.1=k is such that Prob(K>k)=.841 and P50 is the median.\n") +
        "\n" +
        tr("Stratigraphic Unit: A group of n layers representing the same geologic feature "
           "(generally larger than a flow unit).\n"));
}

void OQFlowUnitWidget::set_is_dialog(bool is_dialog) {
    // Edit mode's target comes from the host: no name is proposed for it.
    proposes_names_ = is_dialog;
    if (grid_area_) grid_area_->setVisible(is_dialog);
}

// Turns the given name into a proposal and remembers it in proposed_name_, so that
// proposeNewGridName can later tell its own text from one the user typed. The member is also set
// directly, because the edit and its textChanged connection may not exist.
void OQFlowUnitWidget::setNewGridName(const QString& name) {
    QString proposal;
    if (build_unused_name(name.toStdString(), proposal) && new_grid_edit_)
        new_grid_edit_->setText(proposal);
    new_grid_name_ = proposal;
    proposed_name_ = proposal;
}

void OQFlowUnitWidget::proposeNewGridName() {
    if (!proposes_names_ || !new_grid_edit_ || !grid_) return;
    // A name the user typed stays as typed; Apply checks it.
    const QString text = new_grid_edit_->text();
    // Only an empty field, or one that still shows the last proposal, may be overwritten when the
    // grid changes.
    if (!text.isEmpty() && text != proposed_name_) return;
    setNewGridName(QString::fromStdString(grid_->name()));
}

// ---------------------------------------------------------------------------------------------
// Grid and layers

void OQFlowUnitWidget::sgridSelectionChanged() {
    // The overload taking a name refreshes the layer count but not the flow unit count, so that is
    // done here afterwards.
    sgridSelectionChanged(grid_selector_ ? grid_selector_->currentText() : QString());
    updateNumFlowUnit();
}

// Calls must alternate between off and on: a second "on" would connect the slot twice, and only
// the later connection could be removed, as one handle is kept.
void OQFlowUnitWidget::connectSelector(bool on) {
    if (!grid_selector_) return;
    if (!on) {
        disconnect(selector_connection_);
        return;
    }
    // Keeping the handle lets exactly this connection be dropped, without touching others the
    // selector may have.
    selector_connection_ = connect(grid_selector_, &Orvane::OQGObjSelector::selectionChanged, this,
                                   qOverload<>(&OQFlowUnitWidget::sgridSelectionChanged));
}

void OQFlowUnitWidget::writeGridValue(const std::string& name) {
    // The selector follows the value; its echo must not start the selection over again.
    connectSelector(false);
    // Setting the value can make the selector emit selectionChanged, so the connection is down
    // just for this call.
    grid_value_->set(name);
    connectSelector(true);
}

void OQFlowUnitWidget::sgridSelectionChanged(const QString& name) {
    // grid_ is set first because all that follows reads it. A null grid gives no layers, so
    // initTableLayers leaves the table without rows.
    grid_ = Orvane::DarezerLib::instance()->find_sgrid(name.toStdString());
    writeGridValue(name.toStdString());
    for (auto* p : ratio_panels_) p->changeSGrid(grid_);
    for (auto* p : property_panels_) p->changeSGrid(grid_);
    initTableLayers(true);
    updateNumLayers();
    proposeNewGridName();
}

// Records the grid and its name only; the panels, the rows and the proposed name stay as they are,
// unlike in the overload taking a name.
void OQFlowUnitWidget::sgridSelectionChanged(Orvane::SGrid* grid) {
    grid_ = grid;
    writeGridValue(grid ? grid->name() : std::string());
}

std::vector<const Orvane::LayerInfo*> OQFlowUnitWidget::getStratigraphicUnits(QStringList& names,
                                                                              QList<long>& sizes) {
    // The result, the names and the sizes run in parallel, one entry per stratigraphic unit, and
    // are cleared first so that a grid without units yields empty lists. The returned pointers
    // refer to entries of the grid's activity model and must not outlive them.
    unit_of_layer_.clear();
    names.clear();
    sizes.clear();
    std::vector<const Orvane::LayerInfo*> units;
    if (!grid_) return units;
    const Orvane::SGridActivityModel* model = grid_->sgrid_activity_model();
    if (model && !model->layers().empty()) {
        has_strati_units_ = true;
        int index = 1;
        for (const Orvane::LayerInfo& layer : model->layers()) {
            names << QString::fromStdString(layer.rock_feature_name());
            sizes << layer.nb_k_cells();
            units.push_back(&layer);
            // One entry per layer with the 1-based unit index: units of 3 and 2 layers give 1, 1,
            // 1, 2, 2. getCellColor uses it to shade the last column.
            for (int k = 0; k < layer.nb_k_cells(); ++k) unit_of_layer_ << index;
            ++index;
        }
        return units;
    }
    if (Orvane::PluginManager::instance()->is_available("StratigraphicModeling")) {
        // While this is false, updateStatistics reads the grid again before computing, so units
        // added in the meantime are picked up.
        has_strati_units_ = false;
        if (ask(tr("The grid does not have stratigraphic units, do you want to add them?"),
                {"&Yes", "&No"}) == 0) {
            std::ostringstream command;
            command << "orvane SGrid " << grid_->name() << " sgrid_fill_layering_info \n"
                    << std::ends;
            Orvane::CommandExecuterAction::execute(command);
        }
        // The lists are still empty here even after a "Yes": the command's effect is seen only at
        // the next reading of the grid.
        return units;
    }
    Orvane::Logger::fatal(tr("The grid does not have stratigraphic units, you should use the SGrid "
                             "command Modify Layering (Edit menu) to add them.\n")
                              .toStdString());
    return units;
}

// Gives each layer its own flow unit, numbered 1 to N from the top row. With rebuild the rows are
// made anew from the sizes of the stratigraphic units; without it the existing rows are renumbered
// and the statistics computed at once.
void OQFlowUnitWidget::initTableLayers(bool rebuild) {
    if (!table_) return;
    QStringList names;
    QList<long> sizes;
    getStratigraphicUnits(names, sizes);
    const int last = lastColumn();
    if (rebuild) {
        long total = 0;
        for (long s : sizes) total += s;
        // Going through zero rows drops the old cells, so no statistics of the previous grid
        // remain in the blocks.
        table_->setRowCount(0);
        table_->setRowCount(int(total));
    }
    int row = 0;
    for (int u = 0; u < names.size(); ++u)
        for (long l = 0; l < sizes[u]; ++l, ++row)
            if (row < table_->rowCount()) {
                table_->setCellText(row, 0, QString::number(row + 1));
                table_->setCellText(row, last, names[u]);
            }
    if (rebuild) table_->resizeColumnToContents(last);
    // The flag must be set before updateStatistics, since panelWanted reads it. The rebuild path
    // does not compute, which matters because updateStatistics can itself arrive here through
    // sgridSelectionChanged.
    statsMustBeUpdated(true);
    if (!rebuild) updateStatistics();
    update_guess();
    // Insert and Merge follow the new numbering of the current row.
    tableSelectionChanged(table_->currentRow(), 0);
}

int OQFlowUnitWidget::numKLayers() const {
    return table_ ? table_->rowCount() : 0;
}

// Returns -1 for a row outside the table and 0 for a cell that holds no number; fillBlock skips
// both by testing for values below 1.
int OQFlowUnitWidget::getUnit(int row) const {
    if (row < 0 || row >= numKLayers()) return -1;
    return table_->cellText(row, 0).toInt(nullptr, 10);
}

// Finds the first row of a unit, 0-based, or -1 if no row carries that number.
int OQFlowUnitWidget::getFlowUnitPos(int unit) const {
    for (int r = 0; r < numKLayers(); ++r)
        if (getUnit(r) == unit) return r;
    return -1;
}

int OQFlowUnitWidget::numFlowUnits() const {
    const int rows = numKLayers();
    // The number in the last row is the count, which holds only while the numbers start at 1 and
    // rise without gaps. An empty table gives -1.
    return rows == 0 ? -1 : getUnit(rows - 1);
}

// Counts the layers from the first row of the unit to the first row of the next one, or to the end
// of the table for the last unit. For 1, 1, 2, 3, 3, unit 1 has 2 - 0 = 2 layers and unit 3 has 5
// - 3 = 2. A gap in the numbering would break the subtraction.
int OQFlowUnitWidget::sizeFlowUnit(int unit) const {
    const int n = numFlowUnits();
    if (unit < 1 || unit > n) return -1;
    const int pos = getFlowUnitPos(unit);
    return unit == n ? numKLayers() - pos : getFlowUnitPos(unit + 1) - pos;
}

// One entry per layer, top row first, not one per flow unit; the managers and FlowUnitSections
// receive it in this form.
Orvane::List<int> OQFlowUnitWidget::getFlowUnitsList() const {
    Orvane::List<int> units;
    for (int r = 0; r < numKLayers(); ++r) units.push_back(getUnit(r));
    return units;
}

// Entry i goes to row i. Surplus entries are ignored, and rows beyond the end of the list keep
// their number.
void OQFlowUnitWidget::setFlowUnit(const Orvane::List<int>& units) {
    for (int i = 0; i < int(units.size()) && i < numKLayers(); ++i)
        table_->setCellText(i, 0, QString::number(units[i]));
    statsMustBeUpdated(true);
    updateStatistics();
    // The current row has not moved, so no signal fires; the buttons are refreshed by hand for the
    // new numbers around it.
    tableSelectionChanged(table_->currentRow(), 0);
}

// Adds delta to the current row and every row below it, which keeps the numbers gapless. With 1,
// 1, 1, 2 and the second row current, +1 gives 1, 2, 2, 3, and -1 on the same row restores 1, 1,
// 1, 2. Whether a shift is allowed is decided beforehand by the button states set in
// tableSelectionChanged.
void OQFlowUnitWidget::shiftFlowUnits(int delta) {
    const int current = table_->currentRow();
    if (current < 0) return;
    for (int r = current; r < numKLayers(); ++r)
        table_->setCellText(r, 0, QString::number(getUnit(r) + delta));
    tableSelectionChanged(current, 0);
    statsMustBeUpdated(true);
    updateStatistics();
}

void OQFlowUnitWidget::addFlowUnit() {
    shiftFlowUnits(1);
}

void OQFlowUnitWidget::mergeFlowUnit() {
    shiftFlowUnits(-1);
}

void OQFlowUnitWidget::resetFlowUnit() {
    if (ask(tr("Are you sure you want to reset the flow unit definitions?"), {"&Yes", "&No"}) == 0)
        initTableLayers(false);
}

// Decides which edit is possible at the row by comparing it with the row above. This is what keeps
// shiftFlowUnits from breaking the numbering, so it must run after each change of the numbers or
// of the current row.
void OQFlowUnitWidget::tableSelectionChanged(int row, int) {
    if (!insert_button_ || !merge_button_) return;
    const int last = lastColumn();
    // The top row has no row above it to split from or merge with.
    if (row <= 0 || row >= numKLayers()) {
        insert_button_->setEnabled(false);
        merge_button_->setEnabled(false);
    } else if (table_->cellText(row - 1, 0) != table_->cellText(row, 0)) {
        insert_button_->setEnabled(false);
        // At the first layer of a flow unit only a merge makes sense, and only when both rows show
        // the same stratigraphic unit name, so a flow unit does not grow across that border.
        merge_button_->setEnabled(table_->cellText(row - 1, last) == table_->cellText(row, last));
    } else {
        // Inside a flow unit the row can start a new one; there is no border to remove.
        insert_button_->setEnabled(true);
        merge_button_->setEnabled(false);
    }
}

// Keeps the flag and the Update button in step; setting the member alone would leave the button in
// the wrong state.
void OQFlowUnitWidget::statsMustBeUpdated(bool on) {
    stats_must_be_updated_ = on;
    if (update_button_) update_button_->setEnabled(on);
}

void OQFlowUnitWidget::updateNumLayers() {
    if (layer_count_label_) layer_count_label_->setText(blue_bold(numKLayers()));
}

// An empty table reports -1 flow units, which is shown as 0.
void OQFlowUnitWidget::updateNumFlowUnit() {
    if (flow_unit_count_label_)
        flow_unit_count_label_->setText(blue_bold(std::max(numFlowUnits(), 0)));
}

bool OQFlowUnitWidget::checkUpgridding() {
    // The checks run from cheap to costly, and the later ones use what the earlier ones settle:
    // positions and sizes of units can be trusted only once the numbering is known to be gapless.
    if (!grid_) {
        Orvane::Logger::fatal(tr("No SGrid selected.\n").toStdString());
        return false;
    }
    if (new_grid_name_.isEmpty()) {
        Orvane::Logger::fatal(tr("Please provide a new SGrid name.\n").toStdString());
        return false;
    }
    // The name goes bare into a command line: it must be one word.
    const std::string problem = Orvane::token_problem(new_grid_name_.toStdString());
    // An empty string means the name is acceptable; otherwise the text completes the sentence of
    // the message.
    if (!problem.empty()) {
        Orvane::Logger::fatal(
            tr("The new SGrid name \"%1\" %2: a grid name must be one word.\n").toStdString(),
            new_grid_name_.toStdString(), problem);
        return false;
    }
    // The sections are read from the numbering: it must run 1, 2, 3 ... down the rows.
    for (int r = 0; r < numKLayers(); ++r) {
        const int unit = getUnit(r);
        // The first row must hold 1, and each later row the number above it or one more. 1, 1, 2,
        // 3 passes, while 1, 1, 3 stops at layer 3, which holds flow unit 3.
        if (r == 0 ? unit == 1 : unit == getUnit(r - 1) || unit == getUnit(r - 1) + 1) continue;
        Orvane::Logger::fatal(tr("The flow units must be numbered 1, 2, 3 ... from the top layer: "
                                 "layer %1 holds flow unit %2.\n")
                                  .toStdString(),
                              r + 1, unit);
        return false;
    }
    // An empty table gives -1 and is refused by the same test as a single unit. Five units over
    // five layers are refused too, since each then has one layer.
    const int n = numFlowUnits();
    // Without a flow unit of two layers or more the command would list no section at all.
    if (n <= 1 || n == numKLayers()) {
        Orvane::Logger::fatal(tr("There are not enough sections to merge.\n").toStdString());
        return false;
    }
    QStringList names;
    QList<long> sizes;
    const auto units = getStratigraphicUnits(names, sizes);
    // With fewer flow units than stratigraphic units, at least one flow unit must cross a border,
    // so 2 over 3 is refused without looking further. 3 over 3 goes on to the loop.
    if (n < int(units.size())) {
        Orvane::Logger::fatal(tr("There are not enough sections to merge: Same or less number of "
                                 "flow units as stratigraphic units \n")
                                  .toStdString());
        return false;
    }
    if (!grid_->sgrid_activity_model()) return false;
    Orvane::PercentageJobTracer progress(tr("Checking Flow Units...").toStdString(), n);
    for (int u = 1; u <= n; ++u) {
        // A stop request fails the check: the units not seen may overlap.
        if (!progress.set_progress(u)) {
            Orvane::Logger::warning(
                tr("Flow unit check cancelled: nothing was sent.\n").toStdString());
            return false;
        }
        // p is a 0-based row while the layers in the loop count from 1, so the flow unit covers
        // layers p + 1 to p + s.
        const int p = getFlowUnitPos(u);
        const int s = sizeFlowUnit(u);
        int first = 1;
        for (int i = 1; i <= int(units.size()); ++i) {
            const int k = units[i - 1]->nb_k_cells();
            if (first <= p + 1 && p + 1 <= first + k - 1) {
                // Stratigraphic unit i covers layers first to first + k - 1. With units of 3 and 4
                // layers, a flow unit with p = 2 and s = 2 covers layers 3 and 4: it starts in
                // unit 1, and 4 >= 1 + 3 shows that it runs into unit 2.
                if (p + s >= first + k) {
                    Orvane::Logger::fatal(
                        tr("You are merging sections belonging to two or more stratigraphic "
                           "units.  Flow Unit %1: layer %2-> layer %3 overlap stratigraphic units "
                           "%4 and %5.\n")
                            .toStdString(),
                        u, p + 1, p + s, i, i + 1);
                    return false;
                }
                // Only the stratigraphic unit holding the first layer matters; the flow unit ends
                // inside it, so the rest need no test.
                break;
            }
            first += k;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Panels and column blocks

int OQFlowUnitWidget::lastColumn() const {
    // The stratigraphic column, wherever the panel blocks have pushed it; -1 while there is no
    // table.
    return table_ ? table_->columnCount() - 1 : -1;
}

OQFlowUnitPropertyPanel* OQFlowUnitWidget::getPropertyPanel(int index) const {
    return index >= 0 && index < numPropertyPanels() ? property_panels_[index] : nullptr;
}

OQFlowUnitRatioPanel* OQFlowUnitWidget::getRatioPanel(int index) const {
    return index >= 0 && index < numRatioPanels() ? ratio_panels_[index] : nullptr;
}

OQFlowUnitPanel* OQFlowUnitWidget::getPanelFromLocalIndexNumber(int number, bool ratio) const {
    // Numbers count from 1 within each kind of panel, while the vectors start at 0. A number out
    // of range gives null.
    if (ratio) return getRatioPanel(number - 1);
    return getPropertyPanel(number - 1);
}

OQFlowUnitPanel* OQFlowUnitWidget::getPanelFromIndexNumber(int number) const {
    // Here the numbers run through the property panels and then the ratio panels: with two
    // property panels, 3 is the first ratio panel.
    if (number <= numPropertyPanels()) return getPropertyPanel(number - 1);
    return getRatioPanel(number - 1 - numPropertyPanels());
}

OQFlowUnitPanel* OQFlowUnitWidget::getPanelFromColNumber(int column) const {
    if (column < 1 || column >= lastColumn()) return nullptr;
    // Integer division maps each block of four to one panel: columns 1 to 4 give 1, columns 5 to 8
    // give 2. Column 0 and the last column belong to no panel and were excluded above.
    return getPanelFromIndexNumber((column - 1) / 4 + 1);
}

void OQFlowUnitWidget::numPropertyPanelChanged(int count) {
    resizeTable(count, numRatioPanels());
}

void OQFlowUnitWidget::numRatioPanelChanged(int count) {
    resizeTable(numPropertyPanels(), count);
}

// Brings the panels and their column blocks to the requested counts, adding or removing at the end
// of each kind. A panel and its four columns must come and go together, because columns are mapped
// to panels purely by position.
void OQFlowUnitWidget::resizeTable(int properties, int ratios) {
    if (!table_) return;
    const int dp = properties - numPropertyPanels();
    const int dr = ratios - numRatioPanels();
    if (dp == 0 && dr == 0) return;
    // The first column after the property blocks: 9 with two property panels. Ratio blocks lie to
    // its right, so the ratio loops, which run first, do not move it.
    int end = 4 * numPropertyPanels() + 1;
    int strati = lastColumn();
    // The panel must already be in its vector, because resizeOQFlowUnitPanel finds it again from
    // the column number.
    auto attach = [this](OQFlowUnitPanel* panel, int column) {
        panel->show();
        insertTableColumnBlocks(column);
        widenBlockForPanel(panel, column);
        resizeOQFlowUnitPanel(column);
    };
    for (int i = 0; i < dr; ++i) {
        auto* panel = new OQFlowUnitRatioPanel(this, numRatioPanels() + 1, grid_, inner_);
        ratio_panels_.push_back(panel);
        panel_layout_->addWidget(panel);
        // The new block goes in front of the stratigraphic column, which then moves four to the
        // right.
        attach(panel, strati);
        strati += 4;
    }
    for (int i = 0; i < -dr; ++i) {
        OQFlowUnitRatioPanel* panel = ratio_panels_.back();
        // The panel leaves the vector before it is closed and deleted, so no lookup during that
        // time can reach it.
        ratio_panels_.pop_back();
        panel->close();
        delete panel;
        removeTableColumnBlocks(strati);
        strati -= 4;
    }
    for (int i = 0; i < dp; ++i) {
        auto* panel = new OQFlowUnitPropertyPanel(this, numPropertyPanels() + 1, grid_, inner_);
        property_panels_.push_back(panel);
        // The vector already counts the new panel, so its index is one less than the size. This
        // places it after the other property panels and before the ratio panels, matching its
        // columns.
        panel_layout_->insertWidget(numPropertyPanels() - 1, panel);
        attach(panel, end);
        end += 4;
    }
    for (int i = 0; i < -dp; ++i) {
        OQFlowUnitPropertyPanel* panel = property_panels_.back();
        property_panels_.pop_back();
        panel->close();
        delete panel;
        removeTableColumnBlocks(end);
        end -= 4;
    }
}

// The order of these four columns is fixed: fillBlock writes by offset from the first, and
// getCellColor picks the colour by the same offset.
void OQFlowUnitWidget::insertTableColumnBlocks(int column) {
    const QStringList labels = {tr("Layer Mean"), tr("Flow Unit Mean"), tr("% Difference"),
                                tr("Heterogeneity")};
    for (int k = 0; k < 4; ++k) {
        table_->insertColumn(column + k);
        table_->setHorizontalHeaderItem(column + k, new QTableWidgetItem(labels[k]));
        table_->resizeColumnToContents(column + k);
    }
}

void OQFlowUnitWidget::removeTableColumnBlocks(int column) {
    // The argument is the column just after the block. Going from right to left keeps the
    // remaining indices valid: 9 removes 8, 7, 6 and 5.
    for (int c = column - 1; c >= column - 4; --c) table_->removeColumn(c);
}

// Spreads the missing width over the four columns, rounded up so that the block is never too
// narrow: 10 missing pixels add (10 + 3) / 4 = 3 to each column, 12 in all.
void OQFlowUnitWidget::widenBlockForPanel(OQFlowUnitPanel* panel, int column) {
    int width = 0;
    for (int k = 0; k < 4; ++k) width += table_->columnWidth(column + k);
    const int missing = panel->minimumSizeHint().width() - width;
    if (missing <= 0) return;
    for (int k = 0; k < 4; ++k)
        table_->setColumnWidth(column + k, table_->columnWidth(column + k) + (missing + 3) / 4);
}

// Fits what stands above the given column to the table: the button column for column 0, otherwise
// the panel that owns the column. The last column has no panel and changes nothing.
void OQFlowUnitWidget::resizeOQFlowUnitPanel(int column) {
    if (!table_) return;
    if (column == 0) {
        const QHeaderView* vheader = table_->verticalHeader();
        // A hidden row header takes no space in the table, so it must not count towards the width.
        const int header = vheader->isHidden()
                               ? 0
                               : std::max(vheader->minimumWidth(), vheader->sizeHint().width());
        const int width = header + table_->columnWidth(0) + 2;
        // The buttons keep their whole width: column 0 widens below them instead.
        const int missing = button_column_->minimumSizeHint().width() - width;
        if (missing > 0) {
            // If the buttons need 120 and the header, column and margin give 30 + 60 + 2 = 92,
            // column 0 grows by 28 to 88. The second pass then finds exactly 120 and sets the
            // width.
            table_->setColumnWidth(0, table_->columnWidth(0) + missing);
            return;  // the header's resize signal fits the column again
        }
        button_column_->setFixedWidth(width);
        return;
    }
    OQFlowUnitPanel* panel = getPanelFromColNumber(column);
    if (!panel) return;
    // Any column of a block leads to its first one: column 7 gives 1 + 4 * (6 / 4) = 5.
    const int first = 1 + 4 * ((column - 1) / 4);
    int width = 0;
    for (int k = 0; k < 4; ++k) width += table_->columnWidth(first + k);
    panel->setFixedWidth(width);
}

// The argument is there to suit the header signal and is not used: widening one column shifts what
// follows, so everything is fitted again.
void OQFlowUnitWidget::resizeAllOQFlowUnitPanel(int) {
    resizeOQFlowUnitPanel(0);
    for (int c = 1; c < lastColumn(); ++c) resizeOQFlowUnitPanel(c);
}

bool OQFlowUnitWidget::eventFilter(QObject* watched, QEvent* event) {
    if (table_ && watched == table_->horizontalHeader()) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::MouseButtonDblClick) {
            // A posted event is delivered only after the current one has been handled, so the
            // widths are read once the header has settled. The triggering event itself goes on to
            // the header as usual.
            QCoreApplication::postEvent(watched, new QEvent(header_layout_done));
        } else if (event->type() == header_layout_done) {
            // The posted event exists only for this call, so it stops here and does not reach the
            // header.
            resizeAllOQFlowUnitPanel(0);
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

// A change in a panel only marks the statistics as out of date; computing waits for Update or for
// the next edit of the flow units.
void OQFlowUnitWidget::panelsUpdate() {
    statsMustBeUpdated(true);
}

void OQFlowUnitWidget::update_guess() {
    for (auto* p : property_panels_) p->setGuess(true);
    for (auto* p : ratio_panels_) p->setGuess(true);
}

// ---------------------------------------------------------------------------------------------
// Statistics

void OQFlowUnitWidget::updateStatistics() {
    if (!table_) return;
    // A grid without stratigraphic units may have received them since the last reading; reading it
    // again rebuilds the rows before any panel is judged.
    if (!has_strati_units_ && grid_selector_) sgridSelectionChanged(grid_selector_->currentText());
    // Each panel is judged once, before any is computed: the judgement reports an unusable
    // power value, and a computed panel marks the window out of date.
    std::vector<bool> property_wanted, ratio_wanted;
    for (auto* panel : property_panels_) property_wanted.push_back(panelWanted(panel));
    for (auto* panel : ratio_panels_)
        ratio_wanted.push_back(panelWanted(panel) && !panel->getOverPropertyName().isEmpty());
    const auto wanted = std::count(property_wanted.begin(), property_wanted.end(), true) +
                        std::count(ratio_wanted.begin(), ratio_wanted.end(), true);
    // On a large grid each panel takes a while: a stop keeps the panels not yet computed as
    // they were, still to be updated.
    Orvane::PercentageJobTracer progress(tr("Computing flow unit statistics").toStdString(), wanted,
                                         tr("panels").toStdString());
    bool stopped = false;
    // Override cursors stack up in Qt, so each set needs its restore: there must be no early
    // return between here and restoreOverrideCursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int column = 1;
    size_t index = 0;
    for (auto* panel : property_panels_) {
        // After a stop the index no longer advances, but it is not read any more either, as the
        // first test already fails.
        if (!stopped && property_wanted[index++]) {
            computePanel(panel, -1, column);
            panel->mustBeUpdated(false);
            stopped = !progress.advance();
        }
        // Skipped panels keep their four columns, so the position moves on regardless; otherwise
        // later results would land in the wrong block.
        column += 4;
    }
    int r = 0;
    for (auto* panel : ratio_panels_) {
        ++r;
        const std::string over = panel->getOverPropertyName().toStdString();
        if (!stopped && ratio_wanted[r - 1]) {
            const int over_index = grid_->property_index(over);
            // A property divided by itself is reported and not computed. The panel was counted as
            // wanted, so progress still advances for it below.
            if (over_index == grid_->property_index(panel->getPropertyName().toStdString()))
                Orvane::Logger::fatal(
                    tr("In ratio panel %1, the two properties are identical\n").toStdString(), r);
            else
                computePanel(panel, over_index, column);
            stopped = !progress.advance();
        }
        column += 4;
    }
    QApplication::restoreOverrideCursor();
    updateNumFlowUnit();
    // After a stop the flag stays set and Update stays enabled, so that the remaining panels can
    // be computed later.
    if (stopped)
        Orvane::Logger::warning(
            tr("Flow unit statistics cancelled: the panels not computed keep their values.\n")
                .toStdString());
    else
        statsMustBeUpdated(false);
}

// The order of the tests matters: isPowervalueValid can report a problem, so it is asked only for
// a panel that is due for computing. A panel without a manager has nothing to compute with.
bool OQFlowUnitWidget::panelWanted(OQFlowUnitPanel* panel) const {
    return grid_ && (panel->mustBeUpdated() || stats_must_be_updated_) &&
           panel->isPowervalueValid() && !panel->getPropertyName().isEmpty() &&
           panel->get_manager();
}

// Expects a grid and a manager, both tested by panelWanted. over_property is the index of the
// denominator, or -1 for a plain property panel.
void OQFlowUnitWidget::computePanel(OQFlowUnitPanel* panel, int over_property, int column) {
    const int property = grid_->property_index(panel->getPropertyName().toStdString());
    panel->get_manager()->execute(
        grid_, getFlowUnitsList(), property, panel->getRegionName().toStdString(),
        panel->averagingMethod().toStdString(), panel->isVolWeightedChecked(),
        panel->powerExponent(), over_property);
    fillBlock(panel, column);
}

void OQFlowUnitWidget::fillBlock(OQFlowUnitPanel* panel, int column) {
    const FlowUnitStatsManager* manager = panel->get_manager();
    // The layer means, differences and heterogeneities have one entry per layer, while the flow
    // unit means have one entry per unit.
    const auto layers = manager->getUnitAvrgList();
    const auto units = manager->getFlowAvrgList();
    const auto deltas = manager->getDeltas();
    const auto heterogeneity = manager->getStatsLayers();
    // The range of each column is copied to the panel, where getDeltaColor later reads it to place
    // a cell value in the colour map.
    for (int k = 0; k < 4; ++k) {
        float min = 0, max = 0;
        manager->getMinMax(min, max, k);
        panel->setMinMax(min, max, k);
    }
    // A failed computation leaves the lists short: those rows keep their text.
    for (int i = 0; i < numKLayers(); ++i) {
        // All layers of a unit show the same flow unit mean: a row holding unit 2 reads units[1],
        // whatever its own index.
        const int u = getUnit(i);
        if (u < 1) continue;
        if (i < int(layers.size())) table_->setCellText(i, column, flow_unit_mean_text(layers[i]));
        if (u - 1 < int(units.size()))
            table_->setCellText(i, column + 1, flow_unit_mean_text(units[u - 1]));
        if (i < int(deltas.size()))
            table_->setCellText(i, column + 2, flow_unit_delta_text(deltas[i]));
        if (i < int(heterogeneity.size()))
            table_->setCellText(i, column + 3, flow_unit_heterogeneity_text(heterogeneity[i]));
    }
}

void OQFlowUnitWidget::tableUpdate() {
    // Repaints the visible cells without touching their text or the statistics.
    if (table_) table_->viewport()->update();
}

void OQFlowUnitWidget::guessFlowUnit(int number, bool ratio) {
    // Regroups the layers from a threshold or a wanted number of units. The panel's statistics
    // must be current first, because the grouping is worked out by its manager.
    const int answer = ask(tr("Do you want to reset the flow unit definitions before "
                              "proceeding?\n Otherwise, the calculation will start from the "
                              "current flow units."),
                           {"&Yes", "&No", "&Cancel"});
    // Cancel, or any answer other than the first two buttons, leaves the flow units unchanged.
    if (answer != 0 && answer != 1) return;
    const bool reset = answer == 0;
    if (reset) initTableLayers(false);
    // number counts from 1 among the panels of the kind chosen by ratio.
    OQFlowUnitPanel* panel = getPanelFromLocalIndexNumber(number, ratio);
    if (!panel) return;
    // The reset has just computed the statistics: a panel it could not compute would only say
    // why a second time.
    if (stats_must_be_updated_ || (!reset && panel->mustBeUpdated())) updateStatistics();
    // Without statistics for its power value the panel has nothing to group by; the update
    // has said why.
    if (!panel->get_manager() || !panel->powerProblem().isEmpty()) return;
    const FlowUnitStatsManager::GuessMethod method = panel->getThresholdMethod();
    bool ok = false;
    const float value = panel->getThresholdValue(method, &ok);
    const bool by_count = method == FlowUnitStatsManager::GuessMethod::NumberOfFlowUnits;
    // Grouping has to lower the count: with 10 units, 10 is refused and 9 goes on. This test does
    // not apply to the other methods, whose value is not a count.
    if (by_count && value >= numFlowUnits()) {
        Orvane::Logger::fatal(
            tr("Specify a number that is less than the current number of units.\n").toStdString());
        return;
    }
    if (!ok) {
        Orvane::Logger::fatal(
            (by_count
                 ? tr("Cannot evaluate the number of units value. Please specify an integer.\n")
                 : tr("Cannot evaluate the threshold value.\n"))
                .toStdString());
        return;
    }
    Orvane::List<int> units;
    panel->get_manager()->compute_units_from_threshold(value, method, units);
    // The list is taken as one number per layer, and setFlowUnit recomputes the statistics for the
    // new grouping.
    setFlowUnit(units);
}

// ---------------------------------------------------------------------------------------------
// Cell colours

QColor OQFlowUnitWidget::getCellColor(int row, int column) const {
    // Neighbouring flow units differ by one, so odd and even numbers give alternating stripes that
    // show where a unit begins.
    if (column == 0) return getUnit(row) % 2 == 0 ? cyan : white;
    if (column == lastColumn()) {
        // The table can ask for a row that has no stratigraphic entry, so the index is checked
        // before the list is read.
        if (row >= 0 && row < unit_of_layer_.size())
            return unit_of_layer_[row] % 2 == 0 ? cyan : white;
        return white;
    }
    OQFlowUnitPanel* panel = getPanelFromColNumber(column);
    if (!panel) return white;
    bool ok = false;
    float value = table_->cellText(row, column).toFloat(&ok);
    // Text that is not a number, such as an empty cell, is coloured as 0.
    if (!ok) value = 0;
    // The two mean columns of a property panel, offsets 0 and 1, use the property's own colours:
    // column 6 gives (6 - 1) % 4 = 1, the flow unit mean. The cast relies on isRatio being false
    // for property panels only. Other cells use the flag map.
    if (!panel->isRatio() && (column - 1) % 4 < 2)
        return static_cast<OQFlowUnitPropertyPanel*>(panel)->getPropertyColorValue(value);
    return getDeltaColor(value, column, true);
}

QColor OQFlowUnitWidget::getDeltaColor(float value, int column, bool use_range) const {
    // Maps a value to a position between colour 0 and colour last. Without use_range the value is
    // taken as a fraction, so 0.5 lands in the middle. With it, the column's range is stretched
    // over the map: for five colours and a range of -10 to 10, the value 5 gives 15 * 4 / 20 = 3.
    const int last = flag_map_.number_of_colors() - 1;
    double index = 0;
    if (!use_range) {
        index = last * double(value);
    } else {
        float min = 0, max = 0;
        if (OQFlowUnitPanel* panel = getPanelFromColNumber(column))
            panel->getMinMax(min, max, (column - 1) % 4);
        else
            getMinMax(min, max, column, true);
        // Computed as double, so that the difference of two large floats of opposite sign does not
        // overflow.
        const double d = double(max) - double(min);
        // A constant column sits in the middle of the map: it is neither low nor high.
        index = d == 0 ? last / 2 : (double(value) - min) * last / d;
    }
    // Converting NaN or infinity to int is undefined, so such a value must be caught before the
    // cast below.
    if (!std::isfinite(index)) return white;
    // Values outside the range take the end colours. The upper bound is kept at 0 or more because
    // an empty map makes last -1, and std::clamp needs its bounds in order.
    const int i = std::clamp(int(index), 0, std::max(last, 0));
    Orvane::ColorRGB rgb;
    if (!flag_map_.color(i, rgb)) return white;
    return QColor(int(rgb.r * 255), int(rgb.g * 255), int(rgb.b * 255));
}

void OQFlowUnitWidget::getMinMax(float& min, float& max, int column, bool from_table) const {
    // Gives the range stored in the panel, or scans the cells when from_table is set or the column
    // has no panel. Only the scanned range is adjusted around 0.
    OQFlowUnitPanel* panel = getPanelFromColNumber(column);
    if (!from_table && panel) {
        panel->getMinMax(min, max, (column - 1) % 4);
        return;
    }
    bool first = true;
    for (int r = 0; r < numKLayers(); ++r) {
        bool ok = false;
        const float v = table_->cellText(r, column).toFloat(&ok);
        // Cells without a number are skipped, so they do not pull the range towards 0.
        if (!ok) continue;
        if (first || v < min) min = v;
        if (first || v > max) max = v;
        first = false;
    }
    // With no numeric cell at all the range is 0 to 0, which getDeltaColor treats as a constant
    // column.
    if (first) min = max = 0;
    // Symmetric around 0, so that 0 takes the middle colour.
    if (std::fabs(max) > std::fabs(min)) min = min > 0 ? 0 : -max;
    // The end nearer to 0 is moved: -8 to 3 becomes -8 to 8. A range lying on one side of 0 is
    // only extended to 0, so -8 to -2 becomes -8 to 0, and 2 to 8 becomes 0 to 8.
    if (std::fabs(min) > std::fabs(max)) max = max < 0 ? 0 : -min;
}

// ---------------------------------------------------------------------------------------------
// Keys and rows

void OQFlowUnitWidget::keyPressed(QKeyEvent* event) {
    const int current = table_->currentRow();
    const int rows = numKLayers();
    // Key and text are both tested, so the character counts however the keyboard produces it.
    // Going through click keeps the rule that a disabled button does nothing, and also runs
    // update_guess, which is connected to the same signal.
    if (event->key() == Qt::Key_Plus || event->text() == "+") {
        if (insert_button_->isEnabled()) insert_button_->click();
    } else if (event->key() == Qt::Key_Minus || event->text() == "-") {
        if (merge_button_->isEnabled()) merge_button_->click();
    } else if (event->key() == Qt::Key_Up) {
        // With no current row, currentRow is -1 and Up goes to the first row.
        if (rows > 0) tableVHeaderReleased(current > 0 ? current - 1 : 0);
    } else if (event->key() == Qt::Key_Down) {
        // Down from no current row gives max(-1 + 1, 0) = 0, and on the last row it stays there.
        if (rows > 0)
            tableVHeaderReleased(current < rows - 1 ? std::max(current + 1, 0) : rows - 1);
    } else {
        // An ignored event is passed on to the parent widget, so other keys keep working.
        event->ignore();
    }
}

// Makes the row both selected and current. Insert and Merge act on the current row, and its change
// signal is what updates the two buttons.
void OQFlowUnitWidget::tableVHeaderReleased(int row) {
    if (row < 0 || row >= numKLayers()) return;
    table_->clearSelection();
    table_->selectRow(row);
    // The current column is kept; it is -1 when there was no current cell, and column 0 is used
    // then.
    table_->setCurrentCell(row, std::max(table_->currentColumn(), 0));
}

// ---------------------------------------------------------------------------------------------
// The coarser grid

bool OQFlowUnitWidget::launchUpgriddingProcess(const Orvane::CString& tail) {
    if (!grid_) return false;
    // Turns the per-layer numbers into groups of layers, which are then written as the sections of
    // the command.
    const auto units = FlowUnitSections::units(getFlowUnitsList());
    std::string sections;
    {
        Orvane::PercentageJobTracer progress(tr("Creating command...").toStdString(),
                                             int64_t(units.size()));
        // A stop request sends nothing: the groups listed so far would make another grid.
        if (!FlowUnitSections::text(units, sections, &progress)) {
            Orvane::Logger::warning(tr("Cancelled: the command was not sent.\n").toStdString());
            return false;
        }
    }
    std::ostringstream command;
    // Both names are written without quotes, which is why checkUpgridding insists that the new one
    // be a single word. tail is appended after the sections, on the same command line.
    command << "orvane sgrid_merge_multiple_sections name " << new_grid_name_.toStdString()
            << " sgrid " << grid_->name() << " direction \"vertical\" sections " << sections << tail
            << "\n"
            << std::ends;
    // The new grid appearing in the selector must not reset the analysis.
    connectSelector(false);
    const bool ran = Orvane::CommandExecuterAction::execute(command);
    // Reconnected whether or not the command succeeded; otherwise later grid changes by the user
    // would go unnoticed.
    connectSelector(true);
    return ran;
}

// Stores the grouping as an activity of the analysed grid and returns whether that worked. In
// dialog mode the coarser grid is looked up by name, so the command that creates it must have run
// before.
bool OQFlowUnitWidget::saveUpgridding(bool is_dialog) {
    if (!grid_) return false;
    std::unique_ptr<Orvane::GridCoarseningData> data =
        FlowUnitSections::coarsening(FlowUnitSections::units(getFlowUnitsList()));
    const int n = numFlowUnits();
    bool obtained = false;
    if (is_dialog) {
        Orvane::SGrid* target =
            Orvane::DarezerLib::instance()->find_sgrid(new_grid_name_.toStdString());
        // release hands the data over to the new activity; the unique_ptr must not free it
        // afterwards.
        obtained = Orvane::SGridUpgriddingActivityData::create_upgridding_activity(
                       grid_, target, data.release()) != nullptr;
    } else {
        using Modification = Orvane::SGridGridCoarseningModificationActivityData;
        // The record name holds the target and the number of flow units: target "res" with 5 units
        // gives "res_5_funits". Another number of units therefore leads to another record.
        const std::string name = new_grid_name_.toStdString() + "_" + std::to_string(n) + "_funits";
        Orvane::SGridActivityData* existing = Modification::get_coarsening_activity(grid_, name);
        if (existing) {
            // An activity of another type under the same name is left alone, and the call fails
            // before anything is changed.
            auto* activity = dynamic_cast<Modification*>(existing);
            if (!activity) return false;
            // The existing record receives only the modifications, so data stays with the
            // unique_ptr and is freed on return.
            activity->grid_coarsening_data()->add_modifications(2, data->get_modifications(2));
            obtained = true;
        } else {
            obtained =
                Modification::create_coarsening_activity(grid_, name, data.release()) != nullptr;
        }
    }
    // The grid just made takes the name: the field proposes a free one. Edit mode's target
    // stays, so that every Apply extends the same record.
    if (is_dialog) setNewGridName(new_grid_name_);
    return obtained;
}

// ---------------------------------------------------------------------------------------------
// Text export

void OQFlowUnitWidget::saveUpgridding2Txt() {
    // Only used in the proposed file name; the report itself is written from this widget.
    const QString grid = grid_selector_ ? grid_selector_->currentText() : QString();
    const std::string file = Orvane::Answerer::instance()->save_file_name(
        ("flow_unit_analysis_" + grid + ".txt").toStdString(), "*.txt");
    // An empty name means there is no file to write, as when the user closes the dialog, so this
    // ends without a message.
    if (file.empty()) return;
    // Append mode adds the report after the text already in the file, so repeated exports can be
    // collected in one place.
    std::ofstream out(file, std::ios::out | std::ios::app);
    if (!out) {
        Orvane::Logger::error(tr("Cannot open the file %1 for writing.\n").toStdString(), file);
        return;
    }
    // The stream flushes and closes itself when it goes out of scope.
    FlowUnitTextReport::write(*this, out);
}

}  // namespace Durvex
