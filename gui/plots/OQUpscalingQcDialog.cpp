/*
 * Runs the Upscaling QC window: the user or a caller picks a fine and a coarse grid with their
 * properties, the choices become an upscaling_qc command, and the figures are read back from the
 * record that command leaves on the coarse grid. The report copied from that record is the state
 * which the charts, tables, labels and export bars share. build_shell must come before init,
 * because init works on widgets made there. Changes flow one way, from grid to property lists to
 * the proposed partner properties, and a new check replaces the report shown.
 */
#include "OQUpscalingQcDialog.h"

#include <QBrush>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cctype>
#include <cmath>
#include <map>

#include "CommandLib.h"
#include "CommandParser.h"
#include "DarezerLib.h"
#include "DeleteAction.h"
#include "Durvex_gui_init.h"
#include "ICommandStub.h"
#include "Logger.h"
#include "OQChartExportBar.h"
#include "OQGObjSelector.h"
#include "OQSimulationQcPage.h"
#include "OQUpscalingQcCharts.h"
#include "QcTableView.h"
#include "SGrid.h"
#include "SGridUpgriddingActivityData.h"
#include "UpscalingQcActivityData.h"
#include "UpscalingQcTables.h"
#include "UpscalingQcText.h"
#include "Value.h"
#include "XMQShell.h"
#include "screen_room.h"

namespace Durvex {

namespace {

// Indexed by axis number; the letters end up in the widget names (in lower case) and in the
// command's option names.
const char* const kAxes = "IJK";

Orvane::SGrid* find_grid(const QString& name) {
    // Null for an empty name, and also when the object found is not an SGrid; callers test for it.
    if (name.isEmpty()) return nullptr;
    return dynamic_cast<Orvane::SGrid*>(Orvane::DarezerLib::instance()->find(
        name.toStdString(), Orvane::SGrid::type_name_static()));
}

// Fills a combo box with names, keeping the current one when it is still there.
void refill(QComboBox* box, const std::vector<std::string>& names) {
    const QString current = box->currentText();
    // Signals stay blocked while the list is rebuilt, or clearing and adding items would run the
    // handlers on half-filled boxes. Callers must therefore do the follow-up work themselves. If
    // the old choice is gone the first name is taken, and an empty list leaves index -1.
    box->blockSignals(true);
    box->clear();
    for (const std::string& n : names) box->addItem(QString::fromStdString(n));
    const int at = box->findText(current);
    box->setCurrentIndex(at >= 0 ? at : box->count() > 0 ? 0 : -1);
    box->blockSignals(false);
}

void select(QComboBox* box, const std::string& name) {
    // A name that is not in the list leaves the present choice alone, so proposals can be tried
    // without first checking that they exist.
    const int at = box->findText(QString::fromStdString(name));
    if (at >= 0) box->setCurrentIndex(at);
}

QChartView* make_chart(QWidget* parent, const char* name, QChart*& chart) {
    // The view takes ownership of the chart; the reference parameter only lets the caller keep a
    // pointer for refilling it.
    chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(280, 160);
    return view;
}

}  // namespace

OQUpscalingQcDialog::OQUpscalingQcDialog()
    : fine_sgrid_value_(new Orvane::StringValue()), coarse_sgrid_value_(new Orvane::StringValue()) {
    // The two values are counted references: the ones taken here are given back in the destructor,
    // and the selectors work on the same objects in between.
    fine_sgrid_value_->ref();
    coarse_sgrid_value_->ref();
}

OQUpscalingQcDialog::~OQUpscalingQcDialog() {
    fine_sgrid_value_->unref();
    coarse_sgrid_value_->unref();
}

QWidget* OQUpscalingQcDialog::build_choices() {
    auto* box = new QGroupBox(tr("Fine and coarse properties"), window_);
    auto* grid = new QGridLayout(box);
    fine_selector_ = new Orvane::OQGObjSelector(box, "SGrid", "fine_sgrid_selector");
    fine_selector_->build(tr("Fine SGrid"), fine_sgrid_value_, true, false);
    coarse_selector_ = new Orvane::OQGObjSelector(box, "SGrid", "coarse_sgrid_selector");
    coarse_selector_->build(tr("Coarse SGrid"), coarse_sgrid_value_, true, false);
    grid->addWidget(fine_selector_, 0, 0, 1, 4);
    grid->addWidget(coarse_selector_, 0, 4, 1, 4);
    const QString axis_names[3] = {tr("Property"), tr("along J"), tr("along K")};
    for (int side = 0; side < 2; ++side) {
        QComboBox** boxes = side ? coarse_prop_cb_ : fine_prop_cb_;
        for (int a = 0; a < 3; ++a) {
            boxes[a] = new QComboBox(box);
            // For example fine_property_i_cb or coarse_property_k_cb.
            boxes[a]->setObjectName(QString("%1_property_%2_cb")
                                        .arg(side ? "coarse" : "fine")
                                        .arg(QChar(kAxes[a]).toLower()));
            boxes[a]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        }
        boxes[0]->setToolTip(side ? tr("The coarse property to compare (along I for permeability)")
                                  : tr("The fine property to compare (along I for permeability)"));
        const int col = 4 * side;
        grid->addWidget(new QLabel(axis_names[0], box), 1, col);
        grid->addWidget(boxes[0], 1, col + 1, 1, 3);
        axis_labels_[side] = new QLabel(tr("Permeability along J, K"), box);
        grid->addWidget(axis_labels_[side], 2, col);
        grid->addWidget(boxes[1], 2, col + 1);
        grid->addWidget(boxes[2], 2, col + 2);
        QComboBox*& region = side ? coarse_region_cb_ : fine_region_cb_;
        region = new QComboBox(box);
        region->setObjectName(side ? "coarse_region_cb" : "fine_region_cb");
        region->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        grid->addWidget(new QLabel(tr("Region"), box), 3, col);
        grid->addWidget(region, 3, col + 1, 1, 3);
    }
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(7, 1);

    auto* row = new QHBoxLayout;
    run_button_ = new QPushButton(tr("Check"), box);
    run_button_->setObjectName("check_button");
    run_button_->setToolTip(tr("Compare the fine and the coarse property (upscaling_qc)"));
    // In a dialog, Enter presses an auto-default button; without this it could start a check while
    // the user is still choosing.
    run_button_->setAutoDefault(false);
    component_cb_ = new QComboBox(box);
    component_cb_->setObjectName("component_cb");
    component_cb_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    component_cb_->setToolTip(tr("The permeability component shown in the charts"));
    summary_label_ = new QLabel(box);
    summary_label_->setObjectName("summary_label");
    row->addWidget(run_button_);
    row->addWidget(component_cb_);
    row->addWidget(summary_label_, 1);
    grid->addLayout(row, 4, 0, 1, 8);

    // Connected after both selectors are built, so building them does not reach handlers whose
    // widgets do not exist yet.
    connect(fine_selector_, &Orvane::OQGObjSelector::selectionChanged, this,
            &OQUpscalingQcDialog::on_grid_changed);
    connect(coarse_selector_, &Orvane::OQGObjSelector::selectionChanged, this,
            &OQUpscalingQcDialog::on_grid_changed);
    connect(fine_prop_cb_[0], &QComboBox::currentTextChanged, this,
            &OQUpscalingQcDialog::on_fine_property_changed);
    connect(run_button_, &QPushButton::clicked, this, &OQUpscalingQcDialog::run_check);
    connect(component_cb_, &QComboBox::currentIndexChanged, this,
            &OQUpscalingQcDialog::show_comparison);
    return box;
}

QWidget* OQUpscalingQcDialog::build_figures() {
    auto* figures = new QWidget(window_);
    auto* grid = new QGridLayout(figures);
    grid->setContentsMargins(0, 0, 0, 0);
    histogram_view_ = make_chart(figures, "histogram_view", histogram_);
    profile_view_ = make_chart(figures, "profile_view", profile_);

    // The statistics and the flow figures side by side, exported together.
    auto* numbers = new QWidget(figures);
    numbers->setObjectName("figures_panel");
    numbers->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(numbers);
    row->setContentsMargins(4, 4, 4, 4);
    auto* statistics = new QVBoxLayout;
    statistics->addWidget(new QLabel(tr("Volume-weighted statistics"), numbers));
    coverage_label_ = new QLabel(numbers);
    coverage_label_->setObjectName("coverage_label");
    coverage_label_->setAutoFillBackground(true);
    coverage_label_->setMargin(2);
    statistics->addWidget(coverage_label_);
    statistics_table_ = QcTableView::make(numbers, "statistics_table");
    statistics->addWidget(statistics_table_, 1);
    row->addLayout(statistics, 3);
    flow_box_ = new QWidget(numbers);
    auto* flow_column = new QVBoxLayout(flow_box_);
    flow_column->setContentsMargins(0, 0, 0, 0);
    flow_column->addWidget(
        new QLabel(tr("Effective permeability of the whole model (sealed sides)"), flow_box_));
    flow_table_ = QcTableView::make(flow_box_, "flow_table");
    flow_table_->setToolTip(
        tr("Relative difference of the coarse model: green within 5 %, amber within 20 %, red "
           "beyond; \"no flow\" where neither model flows, \"no fine flow\" (red) where only "
           "the coarse one does"));
    flow_column->addWidget(flow_table_);
    flow_column->addStretch(1);
    row->addWidget(flow_box_, 2);

    // The bars are given a function, not a table: it reads report_ and the component box when it
    // is called, so an export matches what is shown at that moment. With one comparison the
    // component box is empty and its index is -1, hence the max with 0. Without a report the table
    // is empty.
    auto table_of = [this](ChartTable (*make)(const UpscalingQcReport&, int)) {
        return [this, make] {
            return report_ ? make(*report_, std::max(0, component_cb_->currentIndex()))
                           : ChartTable{};
        };
    };
    export_bars_[0] = new OQChartExportBar(histogram_view_, "upscaling_qc_histogram",
                                           table_of(&UpscalingQcTables::histogram), figures);
    export_bars_[1] = new OQChartExportBar(profile_view_, "upscaling_qc_profile",
                                           table_of(&UpscalingQcTables::profile), figures);
    export_bars_[2] = new OQChartExportBar(numbers, "upscaling_qc_figures",
                                           table_of(&UpscalingQcTables::figures), figures);
    grid->addWidget(histogram_view_, 0, 0);
    grid->addWidget(export_bars_[0], 1, 0);
    grid->addWidget(profile_view_, 0, 1);
    grid->addWidget(export_bars_[1], 1, 1);
    // The tables scroll on a small screen rather than hold the charts to a small size.
    auto* numbers_scroll = new QScrollArea(figures);
    numbers_scroll->setObjectName("figures_scroll");
    numbers_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the scroll area stretch the panel to its own width; otherwise the panel would keep its
    // size hint.
    numbers_scroll->setWidgetResizable(true);
    numbers_scroll->setWidget(numbers);
    numbers_scroll->setMinimumHeight(120);
    numbers_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    grid->addWidget(numbers_scroll, 2, 0, 1, 2);
    grid->addWidget(export_bars_[2], 3, 0, 1, 2);
    grid->setRowStretch(0, 1);
    return figures;
}

Orvane::XMShell* OQUpscalingQcDialog::build_shell() {
    window_ = new QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                       Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(8, 8, 8, 8);
    // The choices are built before the tabs, and both before on_grid_changed below, which touches
    // the selectors, the property boxes and the simulation page.
    layout->addWidget(build_choices());
    tabs_ = new QTabWidget(window_);
    tabs_->setObjectName("qc_tabs");
    tabs_->addTab(build_figures(), tr("Property"));
    // The simulation page scrolls, so that the window still shrinks to a small screen.
    auto* simulation_scroll = new QScrollArea(tabs_);
    simulation_scroll->setWidgetResizable(true);
    simulation_scroll->setFrameShape(QFrame::NoFrame);
    simulation_ = new OQSimulationQcPage(simulation_scroll);
    simulation_->setObjectName("simulation_page");
    simulation_scroll->setWidget(simulation_);
    tabs_->addTab(simulation_scroll, tr("Simulation"));
    layout->addWidget(tabs_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(tr("Close"), window_);
    close->setObjectName("close_button");
    close->setAutoDefault(false);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    auto* shell = new Orvane::XMQShell(window_, "UpscalingQcShell", tr("Upscaling QC"));
    shell->set_delete_action(new Orvane::DeleteAction(this));
    shell_ = shell;
    connect(close, &QPushButton::clicked, this, [this] { shell_->destroy(); });
    // Neither call needs user input: the first fills the lists from the grids selected now, the
    // second puts the window in its state without a report, with the flow box and the coverage
    // label hidden.
    on_grid_changed();
    show_comparison();
    resize_within_screen(window_, QSize(1180, 860));
    return shell_;
}

void OQUpscalingQcDialog::init(Orvane::ICommandStub* args) {
    if (!window_) {
        Orvane::Orvane_assert_internal_error("xmupscalingqc", __LINE__, "Pointer is nil: %1\n",
                                             "window_");
        return;
    }
    std::string v;
    // Works on a copy, so that a proposal can add or replace arguments without changing the
    // caller's. A proposal is made when a grid is given without its coarse partner; explicit pairs
    // are taken as they are.
    Orvane::ICommandStub proposed = *args;
    if (args->get("sgrid", v) && !args->get("coarse", v)) propose(*args, proposed);
    args = &proposed;
    if (args->get("sgrid", v)) fine_selector_->setCurrentText(QString::fromStdString(v));
    if (args->get("coarse", v)) coarse_selector_->setCurrentText(QString::fromStdString(v));
    // The property and region lists must belong to the new grids before anything is selected
    // below, since select ignores names it cannot find.
    on_grid_changed();
    const char* const fine_keys[3] = {"property", "property_j", "property_k"};
    const char* const coarse_keys[3] = {"coarse_property", "coarse_property_j",
                                        "coarse_property_k"};
    // Stays true when both grids are chosen and both main properties were given as arguments; a
    // property that merely happens to stand in a box does not count.
    bool complete =
        !fine_selector_->currentText().isEmpty() && !coarse_selector_->currentText().isEmpty();
    // Fine comes before coarse on purpose: choosing the fine property triggers
    // on_fine_property_changed, which puts its name in the coarse boxes too, and the coarse
    // arguments must have the last word.
    for (int side = 0; side < 2; ++side) {
        const char* const* keys = side ? coarse_keys : fine_keys;
        QComboBox** boxes = side ? coarse_prop_cb_ : fine_prop_cb_;
        const bool given = args->get(keys[0], v);
        complete = complete && given;
        if (!given) continue;
        for (int a = 0; a < 3; ++a) select(boxes[a], v);  // along J and K: the same by default
        // J and K are overridden after the default. With property = permx and property_k = permz,
        // the boxes end up as permx, permx, permz.
        for (int a = 1; a < 3; ++a)
            if (args->get(keys[a], v)) select(boxes[a], v);
    }
    if (args->get("fine_region", v)) select(fine_region_cb_, v);
    if (args->get("coarse_region", v)) select(coarse_region_cb_, v);
    // An incomplete set of arguments just leaves the window filled in, ready for the user to
    // finish.
    if (complete) run_check();
}

void OQUpscalingQcDialog::propose(const Orvane::ICommandStub& args, Orvane::ICommandStub& out) {
    std::string name;
    args.get("sgrid", name);
    const Orvane::SGrid* grid = find_grid(QString::fromStdString(name));
    // The caller has already copied args into out, so returning early leaves the arguments as they
    // were given.
    if (!grid) return;
    // A coarse grid with checks: the last one again, on the fine grid it names.
    const std::vector<Orvane::SGridActivityData*> own = grid->activities();
    // Walks the activities from the back, so the latest check wins. The grid asked for turns out
    // to be the coarse one here, which is why sgrid is replaced by the report's fine grid.
    for (auto a = own.rbegin(); a != own.rend(); ++a)
        if (auto* qc = dynamic_cast<const UpscalingQcActivityData*>(*a)) {
            const UpscalingQcReport& r = qc->report();
            out.set("sgrid", r.fine_grid);
            out.set("coarse", grid->name());
            const char* const suffix[3] = {"", "_j", "_k"};
            // One comparison sets property and coarse_property; three also set the _j and _k keys.
            // Further ones would have no box to go to.
            for (size_t i = 0; i < r.comparisons.size() && i < 3; ++i) {
                out.set(std::string("property") + suffix[i], r.comparisons[i].fine_property);
                out.set(std::string("coarse_property") + suffix[i],
                        r.comparisons[i].coarse_property);
            }
            return;
        }
    // Otherwise the grids of an upgridding record: this grid's source, or a grid made from it.
    for (const Orvane::SGridActivityData* a : own)
        if (auto* up = dynamic_cast<const Orvane::SGridUpgriddingActivityData*>(a)) {
            // The grid was itself made by upgridding, so it moves to the coarse side and its
            // source becomes the fine grid. No properties are proposed, and init therefore does
            // not run a check.
            out.set("sgrid", up->source_name());
            out.set("coarse", grid->name());
            return;
        }
    // Last resort: the grid may be the source of another one. The first match in the order of the
    // library's names is taken, and sgrid keeps the grid that was asked for.
    for (const std::string& other :
         Orvane::DarezerLib::instance()->names(Orvane::SGrid::type_name_static()))
        if (const Orvane::SGrid* coarse = find_grid(QString::fromStdString(other)))
            for (const Orvane::SGridActivityData* a : coarse->activities())
                if (auto* up = dynamic_cast<const Orvane::SGridUpgriddingActivityData*>(a))
                    if (up->source_name() == grid->name()) {
                        out.set("coarse", coarse->name());
                        return;
                    }
}

void OQUpscalingQcDialog::on_grid_changed() {
    const Orvane::SGrid* grids[2] = {find_grid(fine_selector_->currentText()),
                                     find_grid(coarse_selector_->currentText())};
    // Lists are refilled for both sides even if one grid changed; refill keeps a choice that is
    // still valid. A grid that cannot be found gives empty lists.
    for (int side = 0; side < 2; ++side) {
        const std::vector<std::string> properties =
            grids[side] ? grids[side]->names("properties") : std::vector<std::string>{};
        for (QComboBox* box : side ? coarse_prop_cb_ : fine_prop_cb_) refill(box, properties);
        refill(side ? coarse_region_cb_ : fine_region_cb_,
               grids[side] ? grids[side]->names("regions_plus") : std::vector<std::string>{});
    }
    // Called by hand because refill blocks the signal that would otherwise bring the dependent
    // boxes up to date.
    on_fine_property_changed();
    simulation_->set_grid(coarse_selector_->currentText());
}

void OQUpscalingQcDialog::on_fine_property_changed() {
    const Orvane::SGrid* fine = find_grid(fine_selector_->currentText());
    const Orvane::GridProperty* p =
        fine ? fine->find_property(fine_prop_cb_[0]->currentText().toStdString()) : nullptr;
    // The class of the fine property decides whether the J and K boxes show, for the coarse side
    // as well.
    const bool permeability = p && p->class_name() == "permeability";
    for (int side = 0; side < 2; ++side) {
        axis_labels_[side]->setVisible(permeability);
        QComboBox** boxes = side ? coarse_prop_cb_ : fine_prop_cb_;
        for (int a = 1; a < 3; ++a) boxes[a]->setVisible(permeability);
    }
    // With no property to go by, the J and K boxes are hidden but their contents are kept.
    if (!p) return;
    // The coarse property of the same name, as the upscaling proposes it.
    for (QComboBox* box : coarse_prop_cb_) select(box, p->name());
    // J and K start out equal to I, which command() treats as a single property until the user
    // sets them apart.
    for (int a = 1; a < 3; ++a) select(fine_prop_cb_[a], p->name());
}

std::string OQUpscalingQcDialog::command(std::string& why) const {
    const std::string fine = fine_selector_->currentText().toStdString();
    const std::string coarse = coarse_selector_->currentText().toStdString();
    // First index is the side (0 fine, 1 coarse), second the axis.
    std::string names[2][3];
    for (int a = 0; a < 3; ++a) {
        names[0][a] = fine_prop_cb_[a]->currentText().toStdString();
        names[1][a] = coarse_prop_cb_[a]->currentText().toStdString();
    }
    // An empty result means failure, and why is set just in that case; run_check relies on this to
    // tell a refusal from a command to send.
    if (fine.empty() || coarse.empty()) {
        why = "Please choose a fine and a coarse sgrid";
        return {};
    }
    if (names[0][0].empty() || names[1][0].empty()) {
        why = "Please choose a fine and a coarse property";
        return {};
    }
    std::string cmd = "orvane on SGrid " + fine + " upscaling_qc coarse " + coarse;
    const std::string fine_region = fine_region_cb_->currentText().toStdString();
    const std::string coarse_region = coarse_region_cb_->currentText().toStdString();
    // An empty region box stands for the whole grid, spelled out as everywhere.
    cmd += " fine_region_name " + (fine_region.empty() ? "everywhere" : fine_region);
    cmd += " coarse_region_name " + (coarse_region.empty() ? "everywhere" : coarse_region);
    bool tensor = false;
    // isVisibleTo asks whether the box would show if the window did. init can run a check before
    // the window is on screen, when isVisible would be false and J and K would be dropped. Hidden
    // boxes are ignored, whatever text they still hold.
    if (fine_prop_cb_[1]->isVisibleTo(window_))
        for (int side = 0; side < 2; ++side)
            for (int a = 1; a < 3; ++a) tensor = tensor || names[side][a] != names[side][0];
    // One differing axis on either side is enough to write all six names. Fine permx, permx, permz
    // against coarse permx three times gives fine_Perm_I permx through coarse_Perm_K permx; if the
    // axes agree on both sides, it is just fine_property permx coarse_property permx.
    if (tensor) {
        for (int side = 0; side < 2; ++side)
            for (int a = 0; a < 3; ++a)
                cmd += std::string(side ? " coarse_Perm_" : " fine_Perm_") + kAxes[a] + " " +
                       names[side][a];
    } else {
        cmd += " fine_property " + names[0][0] + " coarse_property " + names[1][0];
    }
    return cmd;
}

bool OQUpscalingQcDialog::run_check() {
    std::string why;
    const std::string cmd = command(why);
    // Dropped before the command runs, so a failed check cannot leave the previous figures
    // standing as if they were its result.
    report_.reset();
    bool ok = false;
    if (cmd.empty()) {
        Orvane::Logger::fatal("%1\n", why);
    } else if (Orvane::CommandExecuterAction::execute(cmd)) {
        // The check keeps its figures on the coarse grid.
        const Orvane::SGrid* coarse = find_grid(coarse_selector_->currentText());
        auto* record = coarse ? dynamic_cast<const UpscalingQcActivityData*>(
                                    coarse->find_activity(UpscalingQcActivityData::record_name(
                                        fine_selector_->currentText().toStdString(),
                                        fine_prop_cb_[0]->currentText().toStdString())))
                              : nullptr;
        if (record) report_ = record->report();
        ok = bool(report_);
    }
    // Rebuilding the list would otherwise fire show_comparison for intermediate states; it is
    // called once at the end instead. A single comparison adds no entry, so the box is hidden and
    // its index of -1 is read as comparison 0.
    component_cb_->blockSignals(true);
    component_cb_->clear();
    if (report_ && report_->comparisons.size() > 1)
        for (const UpscalingQcReport::Comparison& c : report_->comparisons)
            component_cb_->addItem(
                QString::fromStdString(c.fine_property + " / " + c.coarse_property));
    component_cb_->setVisible(component_cb_->count() > 1);
    component_cb_->blockSignals(false);
    summary_label_->setText(report_ ? tr("%1 against %2, %3 mapper")
                                          .arg(QString::fromStdString(report_->coarse_grid),
                                               QString::fromStdString(report_->fine_grid),
                                               QString::fromStdString(report_->mapper))
                                    : tr("No figures: the check did not run (see the messages)"));
    show_comparison();
    return ok;
}

void OQUpscalingQcDialog::show_comparison() {
    const int i = std::max(0, component_cb_->currentIndex());
    // No report: what a former check drew is cleared, and fill_coverage hides its label. The
    // return also protects the code below, which dereferences report_.
    if (!report_) {
        histogram_->removeAllSeries();
        profile_->removeAllSeries();
        statistics_table_->clear();
        statistics_table_->setRowCount(0);
        flow_box_->setVisible(false);
        fill_coverage();
        return;
    }
    OQUpscalingQcCharts::fill_histogram(histogram_, *report_, i);
    OQUpscalingQcCharts::fill_profile(profile_, *report_, i);
    QcTableView::fill(statistics_table_,
                      UpscalingQcTables::statistics(
                          *report_, i, UpscalingQcTables::shown_statistics(*report_, i)));
    fill_flow();
    fill_coverage();
    // For a coarse grid COARSE and property poro the histogram bar gets qc_COARSE_poro_histogram.
    // The names follow the component shown, so exports of different components differ when their
    // coarse properties do.
    const QString base = QString::fromStdString("qc_" + report_->coarse_grid + "_" +
                                                report_->comparisons[size_t(i)].coarse_property);
    export_bars_[0]->setBaseName(base + "_histogram");
    export_bars_[1]->setBaseName(base + "_profile");
    export_bars_[2]->setBaseName(base + "_figures");
}

void OQUpscalingQcDialog::fill_flow() {
    // The flow part of a report is optional; the whole box disappears without it, heading
    // included.
    flow_box_->setVisible(bool(report_->flow));
    if (!report_->flow) return;
    // The table has to be filled first: the loop below changes the items in column 3, one row per
    // axis, and item() returns null for a cell that was never set.
    QcTableView::fill(flow_table_,
                      UpscalingQcTables::flow(*report_, UpscalingQcTables::shown_flow(*report_)));
    const UpscalingQcReport::Flow& f = *report_->flow;
    for (size_t a = 0; a < 3; ++a) {
        QTableWidgetItem* item = flow_table_->item(int(a), 3);
        item->setText(QString::fromStdString(UpscalingQcText::flow_difference(f, int(a))));
        QColor colour = QcTableView::good;  // neither model flows: they agree
        if (f.outcome(a) == UpscalingQcReport::Flow::Outcome::NoFineFlow)
            colour = QcTableView::poor;
        // The difference sets the colour just for axes where a comparison was made. For instance,
        // a coarse model that flows where the fine one does not is red from the line above,
        // without any figure.
        if (f.outcome(a) == UpscalingQcReport::Flow::Outcome::Compared)
            colour = QcTableView::colour(f.difference(a));
        item->setBackground(colour);
    }
}

void OQUpscalingQcDialog::fill_coverage() {
    // Also called without a report, when hiding the label is all there is to do.
    coverage_label_->setVisible(bool(report_));
    if (!report_) return;
    const UpscalingQcReport::Coverage& v = report_->coverage;
    coverage_label_->setText(
        tr("Fine cells used: %1 active; active coarse cells without a value: %2")
            .arg(QString::fromStdString(UpscalingQcText::fine_cells_used(v)),
                 QString::fromStdString(UpscalingQcText::coarse_cells_empty(v))));
    // Holds a line for each kind of cell left out, so it may have none, one or two. With none, the
    // joined text is empty and setting it removes the tooltip of an earlier check.
    QStringList left_out;
    if (!v.fine_unused.empty())
        left_out << tr("Fine cells in no coarse cell: %1")
                        .arg(QString::fromStdString(v.fine_unused.describe(v.fine_ni, v.fine_nj)));
    if (!v.coarse_empty.empty())
        left_out << tr("Coarse cells without a value: %1")
                        .arg(QString::fromStdString(
                            v.coarse_empty.describe(v.coarse_ni, v.coarse_nj)));
    coverage_label_->setToolTip(left_out.join('\n'));
    // Amber when the check left cells out, as the warning in the messages says.
    QPalette palette = coverage_label_->palette();
    // The Window colour shows because build_figures switched on the label's automatic background
    // fill.
    palette.setColor(QPalette::Window, v.complete() ? QcTableView::good : QcTableView::fair);
    coverage_label_->setPalette(palette);
}

// Turns the text of one upscaling command into arguments that init understands, or nothing if it
// is not such a command. From "orvane on SGrid FINE upscale_porosity Coarse COARSE fine_porosity
// p1 coarse_porosity p2" come sgrid = FINE, coarse = COARSE, property = p1 and coarse_property =
// p2.
std::optional<Orvane::ICommandStub> OQUpscalingQcDialog::arguments_for(const std::string& text) {
    std::vector<std::string> tokens;
    std::string error;
    const std::vector<std::string> commands = Orvane::CommandParser::split_commands(text);
    // The order of the tests matters: the token count is checked before tokens 1 and 4 are read.
    if (commands.size() != 1 || !Orvane::CommandParser::tokenize(commands.front(), tokens, error) ||
        tokens.size() < 5 || tokens[1] != "on" || tokens[4].rfind("upscale_", 0) != 0)
        return std::nullopt;
    std::map<std::string, std::string> options;
    // Options are read as name and value pairs from token 5 on. A last name without a value is
    // ignored, and of a repeated option the later value holds.
    for (size_t t = 5; t + 1 < tokens.size(); t += 2) options[tokens[t]] = tokens[t + 1];
    // Skips the eight characters of "upscale_"; the rest names the property class and with it the
    // option names to look for.
    const std::string cls = tokens[4].substr(8);
    const bool perm = cls == "permeability";
    const std::string fine_key = perm ? "fine_Perm_I" : "fine_" + cls;
    const std::string coarse_key = perm ? "coarse_Perm_I" : "coarse_" + cls;
    // Both grids and both main properties are required, so a result always carries enough for init
    // to try a check.
    if (!options.count("Coarse") || !options.count(fine_key) || !options.count(coarse_key))
        return std::nullopt;
    Orvane::ICommandStub args;
    args.set("sgrid", tokens[3]);
    args.set("coarse", options["Coarse"]);
    args.set("property", options[fine_key]);
    args.set("coarse_property", options[coarse_key]);
    if (perm)
        for (const char* axis : {"J", "K"}) {
            const std::string suffix = std::string("_") + char(std::tolower(axis[0]));
            if (options.count(std::string("fine_Perm_") + axis))
                args.set("property" + suffix, options[std::string("fine_Perm_") + axis]);
            if (options.count(std::string("coarse_Perm_") + axis))
                args.set("coarse_property" + suffix, options[std::string("coarse_Perm_") + axis]);
        }
    // A region value containing a plus sign is not passed on, which leaves that box at its own
    // choice. Cutting the five characters of "_name" turns fine_region_name into fine_region, the
    // key that init reads.
    for (const char* key : {"fine_region_name", "coarse_region_name"})
        if (options.count(key) && options[key].find('+') == std::string::npos)
            args.set(std::string(key).substr(0, std::string(key).size() - 5), options[key]);
    return args;
}

QWidget* OQUpscalingQcDialog::window() const {
    return window_;
}

// The shell is built, then filled from the arguments, then shown, so a complete set of arguments
// has its check run before the window appears. init takes a pointer to a non-const stub, hence the
// copy.
OQUpscalingQcDialog* OQUpscalingQcDialog::open(const Orvane::ICommandStub& args) {
    auto* dialog = new OQUpscalingQcDialog();
    Orvane::XMShell* shell = dialog->build_shell();
    Orvane::ICommandStub copy = args;
    dialog->init(&copy);
    shell->show();
    return dialog;
}

}  // namespace Durvex
