// Drives the SGrid Upscale Property wizard as the host does: constructor, dialog(), init(),
// then the widgets and buttons, and checks what reached the host.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWizardPage>
#include <QtTest>

#include "CommandLib.h"
#include "DarezerLib.h"
#include "FactoryLib.h"
#include "GridVerbs.h"
#include "HostFixture.h"
#include "ICommandStub.h"
#include "LayoutProbe.h"
#include "Logger.h"
#include "OQDoubleLineEdit.h"
#include "OQGObjContextSelector.h"
#include "OQGObjSelector.h"
#include "OQIntLineEdit.h"
#include "OQMultiComboBox.h"
#include "OQSGPropertyUpscaleDialog.h"
#include "SGrid.h"
#include "TestGrids.h"
#include "UpscaleVerbs.h"
#include "UpscalerFactories.h"
#include "XMHelpManager.h"
#include "XMQShell.h"

using Durvex::OQSGPropertyUpscaleDialog;
using Orvane::MessageLevel;

namespace {

// Opens the wizard's protected members to the tests.
class Probe : public OQSGPropertyUpscaleDialog {
  public:
    using OQSGPropertyUpscaleDialog::boundary_frame_;
    using OQSGPropertyUpscaleDialog::boundary_group_;
    using OQSGPropertyUpscaleDialog::coarse_gridSelector_;
    using OQSGPropertyUpscaleDialog::coarse_prop_cb_;
    using OQSGPropertyUpscaleDialog::coarse_prop_frame_;
    using OQSGPropertyUpscaleDialog::coarse_prop_i_cb_;
    using OQSGPropertyUpscaleDialog::coarse_prop_ijk_frame_;
    using OQSGPropertyUpscaleDialog::coarse_prop_j_cb_;
    using OQSGPropertyUpscaleDialog::coarse_prop_k_cb_;
    using OQSGPropertyUpscaleDialog::coarse_region_cb_;
    using OQSGPropertyUpscaleDialog::coarse_region_check_;
    using OQSGPropertyUpscaleDialog::create_region_check_;
    using OQSGPropertyUpscaleDialog::fault_check_;
    using OQSGPropertyUpscaleDialog::fine_gridSelector_;
    using OQSGPropertyUpscaleDialog::fine_prop_cb_;
    using OQSGPropertyUpscaleDialog::fine_prop_frame_;
    using OQSGPropertyUpscaleDialog::fine_prop_i_cb_;
    using OQSGPropertyUpscaleDialog::fine_prop_ijk_frame_;
    using OQSGPropertyUpscaleDialog::fine_prop_j_cb_;
    using OQSGPropertyUpscaleDialog::fine_prop_k_cb_;
    using OQSGPropertyUpscaleDialog::fine_region_cb_;
    using OQSGPropertyUpscaleDialog::fine_region_check_;
    using OQSGPropertyUpscaleDialog::help_topic_;
    using OQSGPropertyUpscaleDialog::mapper_cb_;
    using OQSGPropertyUpscaleDialog::method_cb_;
    using OQSGPropertyUpscaleDialog::n_i_edit_;
    using OQSGPropertyUpscaleDialog::n_j_edit_;
    using OQSGPropertyUpscaleDialog::n_k_edit_;
    using OQSGPropertyUpscaleDialog::ndv_check_;
    using OQSGPropertyUpscaleDialog::ndv_edit_;
    using OQSGPropertyUpscaleDialog::neg_check_;
    using OQSGPropertyUpscaleDialog::neg_edit_;
    using OQSGPropertyUpscaleDialog::power_edit_;
    using OQSGPropertyUpscaleDialog::power_frame_;
    using OQSGPropertyUpscaleDialog::property_class_cb_;
    using OQSGPropertyUpscaleDialog::replace;
    using OQSGPropertyUpscaleDialog::sampling_frame_;
    using OQSGPropertyUpscaleDialog::sampling_group_;
    using OQSGPropertyUpscaleDialog::solver_frame_;
    using OQSGPropertyUpscaleDialog::solver_group_;
    using OQSGPropertyUpscaleDialog::summary_edit_;
    using OQSGPropertyUpscaleDialog::summary_page_;
    using OQSGPropertyUpscaleDialog::weight_property_cb_;
    using OQSGPropertyUpscaleDialog::weight_property_check_;
    using OQSGPropertyUpscaleDialog::weight_property_frame_;
    using OQSGPropertyUpscaleDialog::weight_volume_check_;
    using OQSGPropertyUpscaleDialog::weight_volume_frame_;
    using OQSGPropertyUpscaleDialog::zero_check_;
    using OQSGPropertyUpscaleDialog::zero_edit_;
};

// What a user chooses, page by page. Three fine or coarse names fill the I/J/K boxes; an
// empty name clears the box's text as a user would.
struct Choices {
    // An empty grid name makes apply_choices leave the selector as the wizard opened it, which is
    // how the rows without a fine or a coarse grid are built.
    QString fine_grid = "fine";
    QString coarse_grid = "coarse";
    QString property_class = "porosity";
    QString method = "Power";
    // The list's size picks the target: three names go to the I, J and K boxes, other sizes to the
    // single box. Two names must not be used, because set_names would then index past its one box.
    QStringList fine = {"phi"};
    // An empty list keeps the output name the wizard proposes, such as "porosity" or "PermI". A
    // list holding one empty string is different: it clears the box, which the "empty coarse name"
    // row needs.
    QStringList coarse;
    bool fine_region_on = false;
    QStringList fine_regions;
    bool coarse_region_on = false;
    QStringList coarse_regions;
    bool volume = false;
    bool weight_on = false;
    // Written to the weight box whether or not weight_on is set, so a row can tick the weighting
    // and still leave the list empty to provoke the message about the missing weight property.
    QStringList weights;
    // A null string leaves the wizard's own "1" in the field. An empty but non-null string such as
    // "" is written and clears it, so the default here must stay unset rather than become "".
    QString power;
    // Id of the button in its group: 0 is adaptive sampling, written to the command as
    // manual_sampling 0, and 1 is fixed sampling, written as manual_sampling 1.
    int sampling = 0;
    // Sampling counts along I, J and K. apply_choices reads indexes 0 to 2 without a check, so a
    // row that replaces the list has to give three numbers.
    QList<int> n = {3, 3, 3};
    // Id of the boundary button: 0 gives "Confined" in the command, 1 gives "KConfined" and 2
    // gives "Unconfined".
    int boundary = 0;
    // Id of the solver button: 0 is the fast, approximated method and gives "exact 0" in the
    // command, 1 gives "exact 1". The two pressure solver methods are the ones whose expected
    // commands carry that key.
    int solver = 0;
    // Replacement values of the three pre-processing rows, kept as text so that a row can hold
    // refused values such as "-1". An empty string leaves the row's box unticked; "0" ticks it and
    // enters zero.
    QString zero, neg, ndv;
    bool create_region = false;
    bool faults = true;
};

// The default choices changed by `edit`.
template <class Edit>
Choices with(Edit edit) {
    // Starts from a fresh default set each time, so a test row states just what differs from a
    // plain porosity upscaling with the Power method.
    Choices c;
    edit(c);
    return c;
}

// End of the expected porosity and indicator commands when pre-processing is off and faults are
// on. The permeability rows spell out their own ending, because there the boundary, and for
// pressure solvers the exact key, stands between ndv_like_x and create_region_if_problems.
const QString geometric_command_tail =
    " zero_like_x 0 neg_like_x 0 ndv_like_x 0 create_region_if_problems 0 do_fault_management 1";

}  // namespace

// Lets QTest::addColumn and QFETCH carry a Choices through a QVariant. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace, after the struct is complete and
// before the first use in a data slot.
Q_DECLARE_METATYPE(Choices)

class TestPropertyUpscaleWizard : public QObject {
    Q_OBJECT

  private:
    // Turns null by itself when the wizard is destroyed. The tests use this to tell a wizard that
    // closed and deleted itself from one that stayed open, and it lets cleanup delete without
    // risking a second deletion.
    QPointer<Probe> wizard_;

    // Builds the wizard in the order the host uses: the constructor alone creates no usable
    // widgets, dialog() does, as init_before_dialog_is_an_internal_error shows. The wizard has no
    // parent, so cleanup deletes it unless it deleted itself first. Call it once per test, since a
    // second call would drop the pointer to the first wizard.
    Probe* open_wizard() {
        wizard_ = new Probe;
        wizard_->dialog();
        return wizard_;
    }

    // Picks an item as a user would. Qt emits textActivated for user action but not for
    // setCurrentIndex, so the signal is emitted by hand. This also makes a repeated choice of the
    // current item reach the wizard, which fine_property_lists uses to refill boxes without
    // changing the method. A missing item records a failure and returns from this helper alone;
    // the calling test goes on.
    static void choose(QComboBox* box, const QString& text) {
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable("no item " + text));
        box->setCurrentIndex(index);
        emit box->textActivated(text);
    }

    // Puts names[i] into boxes[i]. A name found in the box's list is selected; an empty or
    // unlisted one is typed into the edit field, so rows can enter text such as "a;b" or "k x"
    // that no list offers. There must be at least as many boxes as names.
    static void set_names(const QList<Orvane::OQGObjContextSelector*>& boxes,
                          const QStringList& names) {
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].isEmpty() || boxes[i]->find_item(names[i]) < 0)
                boxes[i]->setEditText(names[i]);
            else
                boxes[i]->setSelectedTexts({names[i]});
        }
    }

    // Plays a set of choices into the wizard in an order that matters. Grids come first because
    // they fill the property lists, then the class because it decides which methods exist
    // ("DiagTensor" is no porosity method), then the method because it proposes names and may
    // untick the weights. Names, weights and options follow, so that nothing overwrites them.
    static void apply_choices(Probe* w, const Choices& c) {
        if (!c.fine_grid.isEmpty()) w->fine_gridSelector_->setCurrentText(c.fine_grid);
        if (!c.coarse_grid.isEmpty()) w->coarse_gridSelector_->setCurrentText(c.coarse_grid);
        choose(w->property_class_cb_, c.property_class);
        choose(w->method_cb_, c.method);
        if (c.fine.size() == 3)
            set_names({w->fine_prop_i_cb_, w->fine_prop_j_cb_, w->fine_prop_k_cb_}, c.fine);
        else
            set_names({w->fine_prop_cb_}, c.fine);
        if (c.coarse.size() == 3)
            set_names({w->coarse_prop_i_cb_, w->coarse_prop_j_cb_, w->coarse_prop_k_cb_}, c.coarse);
        else if (c.coarse.size() == 1)
            set_names({w->coarse_prop_cb_}, c.coarse);
        w->fine_region_check_->setChecked(c.fine_region_on);
        if (c.fine_region_on) w->fine_region_cb_->setSelectedTexts(c.fine_regions);
        w->coarse_region_check_->setChecked(c.coarse_region_on);
        if (c.coarse_region_on) w->coarse_region_cb_->setSelectedTexts(c.coarse_regions);
        // Set after the method on purpose: choosing "Max" unticks both weight boxes, while a box
        // ticked afterwards stays ticked even though its row is hidden. The "Sum" command row
        // depends on this and expects weight_using_volume 1.
        w->weight_volume_check_->setChecked(c.volume);
        w->weight_property_check_->setChecked(c.weight_on);
        w->weight_property_cb_->setSelectedTexts(c.weights);
        // Tests for null, not for empty, so that the "empty power" row can really clear the field.
        if (!c.power.isNull()) w->power_edit_->setText(c.power);
        w->sampling_group_->button(c.sampling)->setChecked(true);
        w->n_i_edit_->setValue(c.n[0]);
        w->n_j_edit_->setValue(c.n[1]);
        w->n_k_edit_->setValue(c.n[2]);
        w->boundary_group_->button(c.boundary)->setChecked(true);
        w->solver_group_->button(c.solver)->setChecked(true);
        const std::pair<QCheckBox*, Orvane::OQDoubleLineEdit*> rows[] = {
            {w->zero_check_, w->zero_edit_},
            {w->neg_check_, w->neg_edit_},
            {w->ndv_check_, w->ndv_edit_}};
        const QString values[] = {c.zero, c.neg, c.ndv};
        for (int i = 0; i < 3; ++i) {
            // The box is ticked before its value is written and unticked for an empty value, so
            // applying a second set of choices to the same wizard also switches off rows the first
            // one had on.
            rows[i].first->setChecked(!values[i].isEmpty());
            if (!values[i].isEmpty()) rows[i].second->setText(values[i]);
        }
        w->create_region_check_->setChecked(c.create_region);
        w->fault_check_->setChecked(c.faults);
    }

    // Steps forward with next(), as a user does. From the first of the seven pages six steps are
    // enough; the limit of ten ends the loop if a page refuses to be left, and the comparison then
    // reports it instead of hanging the run.
    static void go_to_summary(Probe* w) {
        for (int guard = 0; guard < 10 && w->currentPage() != w->summary_page_; ++guard) w->next();
        QCOMPARE(w->currentPage(), w->summary_page_);
    }

    // Presses Apply on the Summary page.
    static void press_apply(Probe* w) {
        go_to_summary(w);
        // Apply is the wizard's Finish button under another label, so it is reached through that
        // role and not by its text.
        w->button(QWizard::FinishButton)->click();
    }

    static QStringList items(const QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        return texts;
    }

    // Reads the summary as plain text, one entry per line. Trimming turns "Fine grid: " with no
    // grid into "Fine grid:". Empty lines are kept, including those at the end, so the expected
    // lists have to hold them as well.
    static QStringList summary_lines(const Probe* w) {
        QStringList lines = w->summary_edit_->toPlainText().split('\n');
        for (QString& line : lines) line = line.trimmed();
        return lines;
    }

    // Carries out pending deleteLater() calls at once. No event loop is entered between the steps
    // of a test, and processEvents() does not handle deferred deletion by itself, so without this
    // a closed wizard would still exist when the test looks at wizard_.
    static void delete_later_now() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

  private slots:
    // Rebuilds the host's data before each test row. Grids, properties and regions changed or
    // added by one row therefore do not reach the next.
    void init() {
        Durvex::Test::reset_host();
        Orvane::SGrid* fine = Durvex::Test::make_grid("fine", 4, 4, 4);
        // The order of the list counts. The wizard proposes the last property of a class, so "ntg"
        // is expected for porosity and "kz" for permeability; a property appended here would
        // change those proposals. Each one holds 0.01 (i + j + k) + 0.1.
        for (const auto& [name, cls] : {std::pair{"phi", "porosity"},
                                        {"kx", "permeability"},
                                        {"ky", "permeability"},
                                        {"kz", "permeability"},
                                        {"facies_code", "indicator"},
                                        {"ntg", "porosity"}})
            Durvex::Test::add_linear_property(fine, name, cls, 0.01, 0.01, 0.01, 0.1);
        Durvex::Test::add_layer_region(fine, "r1", 0, 1);
        Durvex::Test::add_layer_region(fine, "r2", 2, 3);
        Orvane::SGrid* coarse = Durvex::Test::make_grid("coarse", 2, 2, 2);
        Durvex::Test::add_layer_region(coarse, "c1", 0, 0);
        Durvex::Test::make_grid("bare", 2, 2, 2);
        // Holds porosities but no permeability, for the case where the chosen class has no
        // property in the grid. The two names p1 and p2 then form the whole expected list.
        Orvane::SGrid* poro_only = Durvex::Test::make_grid("poro_only", 2, 2, 2);
        Durvex::Test::add_linear_property(poro_only, "p1", "porosity", 0, 0, 0, 0.2);
        Durvex::Test::add_linear_property(poro_only, "p2", "porosity", 0, 0, 0, 0.3);
        // Its own porosity "old_phi" must not displace the default output name when this grid is
        // chosen as the coarse one.
        Orvane::SGrid* old = Durvex::Test::make_grid("coarse_with_props", 2, 2, 2);
        Durvex::Test::add_linear_property(old, "old_phi", "porosity", 0, 0, 0, 0.2);
        // This grid and coarse_meta are made with a list of named units whose counts add up to the
        // layers: 2 + 2 = 4 here, 1 + 1 = 2 there. mapper_list expects the stratigraphic mappers
        // when both chosen grids were made this way, and just "geometric" when one of them was
        // not.
        Orvane::SGrid* fine_meta =
            Durvex::Test::make_grid("fine_meta", 4, 4, 4, {{"top", 2}, {"base", 2}});
        Durvex::Test::add_linear_property(fine_meta, "phi", "porosity", 0, 0, 0, 0.2);
        Durvex::Test::make_grid("coarse_meta", 2, 2, 2, {{"top", 1}, {"base", 1}});
    }

    // Runs after a failed row too. Deleting a null pointer does nothing, so a wizard that already
    // deleted itself is no problem; the flush then removes other objects still waiting for
    // deletion, before the next init resets the host.
    void cleanup() {
        delete wizard_.data();
        delete_later_now();
    }

    void defaults_after_dialog() {
        Probe* w = open_wizard();
        QCOMPARE(w->windowTitle(), QString("SGrid Upscale Property"));
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        // The tests for Cancel and OK depend on this attribute: closing must destroy the wizard
        // and so clear wizard_.
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(!w->testOption(QWizard::HaveCustomButton1));  // the check comes after an Apply
        const QStringList titles = {"Stratigraphic Grid Definitions",
                                    "Mapping Method Definition",
                                    "Upscaling Method Definition",
                                    "Property Definitions",
                                    "Pre-Processing",
                                    "Post-Processing",
                                    "Summary"};
        QCOMPARE(w->pageIds().size(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(w->page(w->pageIds()[i])->objectName(), titles[i]);
            QCOMPARE(w->page(w->pageIds()[i])->title(), titles[i]);
        }
        QCOMPARE(w->page(w->pageIds().last()), w->summary_page_);
        QCOMPARE(w->buttonText(QWizard::FinishButton), QString("Apply"));
        QCOMPARE(w->button(QWizard::FinishButton)->toolTip(), QString("Apply (leave window open)"));
        QCOMPARE(w->button(QWizard::CancelButton)->toolTip(), QString("Cancel (close window)"));
        QCOMPARE(w->buttonText(QWizard::HelpButton), QString("Help"));
        QCOMPARE(std::string(w->help_topic_), std::string("dox_SGridUpscalePropertyDialog"));

        QCOMPARE(items(w->property_class_cb_),
                 QStringList({"porosity", "permeability", "indicator"}));
        QCOMPARE(w->property_class_cb_->currentText(), QString("porosity"));
        QCOMPARE(items(w->method_cb_), QStringList({"Power", "Min", "Max", "Median", "Sum"}));
        QCOMPARE(w->method_cb_->currentText(), QString("Power"));
        // No grid is chosen yet, so the mapper list is still complete. It is narrowed once both
        // grids are known, as mapper_list checks.
        QCOMPARE(items(w->mapper_cb_), QStringList({"geometric", "parametric", "stratigraphic",
                                                    "k-constrained geometric"}));
        QCOMPARE(w->coarse_prop_cb_->currentText(), QString("porosity"));
        QCOMPARE(w->power_edit_->text(), QString("1"));
        for (auto* edit : {w->n_i_edit_, w->n_j_edit_, w->n_k_edit_})
            QCOMPARE(edit->text(), QString("3"));
        // The three replacement fields already show a value while disabled, so ticking a box gives
        // a positive value that passes validation without typing.
        for (auto* edit : {w->zero_edit_, w->neg_edit_, w->ndv_edit_}) {
            QCOMPARE(edit->text(), QString("0.0001"));
            QVERIFY(!edit->isEnabled());
        }
        for (QCheckBox* check :
             {w->zero_check_, w->neg_check_, w->ndv_check_, w->weight_volume_check_,
              w->weight_property_check_, w->create_region_check_, w->fine_region_check_,
              w->coarse_region_check_})
            QVERIFY(!check->isChecked());
        QVERIFY(w->fault_check_->isChecked());
        QCOMPARE(w->sampling_group_->checkedButton()->text(), QString("Adaptive"));
        QCOMPARE(w->boundary_group_->checkedButton()->text(), QString("Confined"));
        QCOMPARE(w->solver_group_->checkedButton()->text(), QString("Fast/Approximated"));
        // isHidden() reads the row's own state. isVisible() would be false for these rows in both
        // loops, because the pages that hold them are not the current one.
        for (QWidget* hidden :
             {w->power_frame_, w->sampling_frame_, w->boundary_frame_, w->solver_frame_,
              w->fine_prop_ijk_frame_, w->coarse_prop_ijk_frame_})
            QVERIFY(hidden->isHidden());
        for (QWidget* shown : {w->weight_volume_frame_, w->weight_property_frame_,
                               w->fine_prop_frame_, w->coarse_prop_frame_})
            QVERIFY(!shown->isHidden());
        QVERIFY(!w->weight_property_cb_->isEnabled());
        QVERIFY(Durvex::Test::messages_at(MessageLevel::Error).empty());
    }

    // A check box enables its field and does not touch the content: "r2" is still there after the
    // box is unticked. What the field holds is therefore no sign that the option is on; the check
    // box decides.
    void regions_follow_their_check_box() {
        Probe* w = open_wizard();
        w->fine_gridSelector_->setCurrentText("fine");
        QCOMPARE(items(w->fine_region_cb_), QStringList({"everywhere", "r1", "r2"}));
        QVERIFY(!w->fine_region_cb_->isEnabled());
        w->fine_region_check_->setChecked(true);
        QVERIFY(w->fine_region_cb_->isEnabled());
        w->fine_region_cb_->setSelectedTexts({"r2"});
        w->fine_region_check_->setChecked(false);
        QVERIFY(!w->fine_region_cb_->isEnabled());
        QCOMPARE(w->fine_region_cb_->currentText(), QString("r2"));
        w->weight_property_check_->setChecked(true);
        QVERIFY(w->weight_property_cb_->isEnabled());
        w->zero_check_->setChecked(true);
        QVERIFY(w->zero_edit_->isEnabled());
    }

    void rows_per_method_data() {
        QTest::addColumn<QString>("property_class");
        QTest::addColumn<QString>("method");
        // Shown rows, one letter each: p power, v volume weight, w property weight,
        // s sampling, b boundary, m solver method, F fine I/J/K, C coarse I/J/K.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("coarse");
        QTest::newRow("porosity Sum") << "porosity"
                                      << "Sum"
                                      << "" << QStringList{"porosity"};
        QTest::newRow("porosity Power") << "porosity"
                                        << "Power"
                                        << "pvw" << QStringList{"porosity"};
        // Power works on one permeability, so one fine box and one coarse box are shown, with
        // "Perm" as the proposed name. The tensor methods give one result per axis and propose
        // PermI, PermJ and PermK.
        QTest::newRow("permeability Power") << "permeability"
                                            << "Power"
                                            << "ps" << QStringList{"Perm"};
        QTest::newRow("DiagTensor") << "permeability"
                                    << "DiagTensor"
                                    << "sFC" << QStringList{"PermI", "PermJ", "PermK"};
        // The mixed case: one fine permeability goes in and three coarse ones come out, so 'C' is
        // listed without 'F'.
        QTest::newRow("CardwellParson") << "permeability"
                                        << "CardwellParson"
                                        << "sC" << QStringList{"PermI", "PermJ", "PermK"};
        QTest::newRow("DFPressureSolver") << "permeability"
                                          << "DFPressureSolver"
                                          << "sbmFC" << QStringList{"PermI", "PermJ", "PermK"};
        QTest::newRow("MixedPressureSolver") << "permeability"
                                             << "MixedPressureSolver"
                                             << "sbmFC" << QStringList{"PermI", "PermJ", "PermK"};
        // Shows the boundary row but no solver row, unlike the two pressure solvers above.
        QTest::newRow("EFMixed") << "permeability"
                                 << "EFMixed"
                                 << "sbFC" << QStringList{"PermI", "PermJ", "PermK"};
        QTest::newRow("indicator") << "indicator"
                                   << "MostProbable"
                                   << "" << QStringList{"facies"};
    }

    void rows_per_method() {
        QFETCH(QString, property_class);
        QFETCH(QString, method);
        QFETCH(QString, shown);
        QFETCH(QStringList, coarse);
        Probe* w = open_wizard();
        w->fine_gridSelector_->setCurrentText("fine");
        w->coarse_gridSelector_->setCurrentText("coarse");
        choose(w->property_class_cb_, property_class);
        choose(w->method_cb_, method);
        const std::pair<char, QWidget*> rows[] = {
            {'p', w->power_frame_},           {'v', w->weight_volume_frame_},
            {'w', w->weight_property_frame_}, {'s', w->sampling_frame_},
            {'b', w->boundary_frame_},        {'m', w->solver_frame_},
            {'F', w->fine_prop_ijk_frame_},   {'C', w->coarse_prop_ijk_frame_}};
        // The two sides must differ: a row is hidden exactly when its letter is missing. For "ps"
        // the power and sampling frames have to be shown and the other six hidden.
        for (const auto& [letter, frame] : rows)
            QVERIFY2(frame->isHidden() != shown.contains(QChar(letter)),
                     qPrintable(QString("row ") + letter));
        // The single box and the I/J/K boxes take turns: where 'F' or 'C' is listed the single
        // frame must be hidden, otherwise the user would see two places for the same name.
        QCOMPARE(w->fine_prop_frame_->isHidden(), shown.contains('F'));
        QCOMPARE(w->coarse_prop_frame_->isHidden(), shown.contains('C'));

        // The six properties of the grid in the order init() added them. The class filters none
        // out; it only steers which one is proposed. mid(0, 6) compares the start of the list and
        // leaves later entries unchecked.
        const QStringList fine_names = {"phi", "kx", "ky", "kz", "facies_code", "ntg"};
        if (shown.contains('F')) {
            for (auto* box : {w->fine_prop_i_cb_, w->fine_prop_j_cb_, w->fine_prop_k_cb_})
                QCOMPARE(items(box).mid(0, 6), fine_names);
        } else {
            QCOMPARE(items(w->fine_prop_cb_).mid(0, 6), fine_names);
        }
        if (coarse.size() == 3) {
            QCOMPARE(w->coarse_prop_i_cb_->currentText(), coarse[0]);
            QCOMPARE(w->coarse_prop_j_cb_->currentText(), coarse[1]);
            QCOMPARE(w->coarse_prop_k_cb_->currentText(), coarse[2]);
        } else {
            QCOMPARE(w->coarse_prop_cb_->currentText(), coarse[0]);
        }
        // The whole list is compared, so this runs for "permeability Power" alone. There the box
        // offers the axis names too, although "Perm" is the one proposed.
        if (coarse == QStringList{"Perm"})
            QCOMPARE(items(w->coarse_prop_cb_), QStringList({"PermI", "PermJ", "PermK", "Perm"}));
    }

    // Max takes no weights, so choosing it clears both boxes as well as hiding their rows. Going
    // back to Power shows the rows again but does not restore the ticks, and a user has to ask for
    // weighting anew.
    void unweighted_methods_turn_weighting_off() {
        Probe* w = open_wizard();
        w->weight_volume_check_->setChecked(true);
        w->weight_property_check_->setChecked(true);
        choose(w->method_cb_, "Max");
        QVERIFY(!w->weight_volume_check_->isChecked());
        QVERIFY(!w->weight_property_check_->isChecked());
        QVERIFY(w->weight_volume_frame_->isHidden());
        choose(w->method_cb_, "Power");
        QVERIFY(!w->weight_volume_frame_->isHidden());
        QVERIFY(!w->weight_volume_check_->isChecked());

        // Other classes hide the weighting but keep its state.
        w->weight_volume_check_->setChecked(true);
        choose(w->property_class_cb_, "permeability");
        QVERIFY(w->weight_volume_frame_->isHidden());
        QVERIFY(w->weight_volume_check_->isChecked());
        choose(w->method_cb_, "DiagTensor");
        QVERIFY(w->weight_volume_check_->isChecked());
    }

    // Follows one wizard through a series of refills, each starting from the state the last one
    // left. The boxes are emptied on purpose between steps, because a name still held would be
    // kept and hide the proposal being tested.
    void fine_property_lists() {
        Probe* w = open_wizard();
        w->fine_gridSelector_->setCurrentText("fine");
        // A name the box held before a refill stays chosen.
        w->fine_prop_cb_->setSelectedTexts({"ntg"});
        // "ntg" is a porosity, yet it stays chosen when the class becomes indicator: the name
        // already in the box goes before the class.
        choose(w->property_class_cb_, "indicator");
        QCOMPARE(w->fine_prop_cb_->currentText(), QString("ntg"));
        QCOMPARE(items(w->fine_prop_cb_).mid(0, 6),
                 QStringList({"phi", "kx", "ky", "kz", "facies_code", "ntg"}));

        // An empty box gets the last property of the chosen class.
        w->fine_prop_cb_->setEditText("");
        choose(w->property_class_cb_, "permeability");
        QCOMPARE(w->fine_prop_cb_->currentText(), QString("kz"));
        w->fine_prop_cb_->setEditText("");
        choose(w->property_class_cb_, "porosity");
        QCOMPARE(w->fine_prop_cb_->currentText(), QString("ntg"));
        // Still six entries: emptying the box and refilling it must neither duplicate a name nor
        // leave an empty item behind.
        QCOMPARE(w->fine_prop_cb_->count(), 6);

        // Tensor methods fill the three boxes.
        choose(w->property_class_cb_, "permeability");
        for (auto* box : {w->fine_prop_i_cb_, w->fine_prop_j_cb_, w->fine_prop_k_cb_})
            box->setEditText("");
        choose(w->method_cb_, "DiagTensor");
        QCOMPARE(w->fine_prop_i_cb_->currentText(), QString("kx"));

        // No property of the class: every property listed, none chosen.
        w->fine_gridSelector_->setCurrentText("poro_only");
        for (auto* box : {w->fine_prop_i_cb_, w->fine_prop_j_cb_, w->fine_prop_k_cb_})
            box->setEditText("");
        choose(w->method_cb_, "DiagTensor");
        QCOMPARE(items(w->fine_prop_i_cb_), QStringList({"p1", "p2"}));
        QCOMPARE(w->fine_prop_i_cb_->currentText(), QString());
    }

    // A tensor method proposes for each axis the permeability named after it, the one of I
    // serving J too; names that tell no axis keep the last permeability of the grid.
    void tensor_boxes_propose_each_axis_permeability_data() {
        // The first column gives the permeabilities in the order they are added to the grid, the
        // second what the I, J and K boxes must propose. With PermX and PermZ there is no name for
        // J, so it takes PermX. The K-first row shows that names decide and not the order. k1 and
        // k2 tell no axis, so the last one, k2, fills all three boxes.
        QTest::addColumn<QStringList>("permeabilities");
        QTest::addColumn<QStringList>("proposed");
        QTest::newRow("x, y, z") << QStringList{"kx", "ky", "kz"} << QStringList{"kx", "ky", "kz"};
        QTest::newRow("horizontal and vertical")
            << QStringList{"PermX", "PermZ"} << QStringList{"PermX", "PermX", "PermZ"};
        QTest::newRow("i, j, k, vertical first")
            << QStringList{"PERMK", "PERMI", "PERMJ"} << QStringList{"PERMI", "PERMJ", "PERMK"};
        QTest::newRow("no axis in the names")
            << QStringList{"k1", "k2"} << QStringList{"k2", "k2", "k2"};
    }

    void tensor_boxes_propose_each_axis_permeability() {
        QFETCH(QStringList, permeabilities);
        QFETCH(QStringList, proposed);
        Orvane::SGrid* grid = Durvex::Test::make_grid("named", 2, 2, 2);
        // A porosity beside the permeabilities, so that a proposal which ignored the class would
        // have a wrong name to pick.
        Durvex::Test::add_linear_property(grid, "phi", "porosity", 0, 0, 0, 0.2);
        for (const QString& name : permeabilities)
            Durvex::Test::add_linear_property(grid, name.toStdString(), "permeability", 0, 0, 0,
                                              10);
        Probe* w = open_wizard();
        w->fine_gridSelector_->setCurrentText("named");
        // The class has to come first: DiagTensor is not in the method list of porosity, and
        // choose() would find no such item.
        choose(w->property_class_cb_, "permeability");
        choose(w->method_cb_, "DiagTensor");
        QCOMPARE(QStringList({w->fine_prop_i_cb_->currentText(), w->fine_prop_j_cb_->currentText(),
                              w->fine_prop_k_cb_->currentText()}),
                 proposed);
    }

    void fine_lists_name_each_property_once_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("class") << "class";
        QTest::newRow("method") << "method";
        QTest::newRow("grid") << "grid";
    }

    // A refill after a class, method or grid change lists the chosen name once, chosen.
    void fine_lists_name_each_property_once() {
        QFETCH(QString, change);
        Probe* w = open_wizard();
        w->fine_gridSelector_->setCurrentText("fine");
        w->fine_prop_cb_->setSelectedTexts({"phi"});
        // Each way of triggering a refill keeps "phi" a valid name: the class change leaves it
        // listed, Median is another porosity method, and fine_meta has a property of the same
        // name.
        if (change == "class") choose(w->property_class_cb_, "indicator");
        if (change == "method") choose(w->method_cb_, "Median");
        if (change == "grid") w->fine_gridSelector_->setCurrentText("fine_meta");
        const QStringList listed = items(w->fine_prop_cb_);
        QCOMPARE(listed.count("phi"), 1);
        // A set drops duplicates, so equal sizes prove that no name, not just "phi", is listed
        // twice.
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
        QCOMPARE(w->fine_prop_cb_->currentText(), QString("phi"));
    }

    // Separates names the wizard proposed from names the user typed. A proposed name follows the
    // class, "porosity" to "facies" to "Perm"; a typed one stays. Treating a typed name as a
    // proposal would silently send the result to another property.
    void coarse_names_follow_the_class() {
        Probe* w = open_wizard();
        // The coarse grid's own properties do not replace the default output name.
        w->coarse_gridSelector_->setCurrentText("coarse_with_props");
        QCOMPARE(w->coarse_prop_cb_->currentText(), QString("porosity"));
        choose(w->property_class_cb_, "indicator");
        QCOMPARE(items(w->coarse_prop_cb_), QStringList({"facies"}));
        choose(w->property_class_cb_, "permeability");
        QCOMPARE(items(w->coarse_prop_cb_), QStringList({"PermI", "PermJ", "PermK", "Perm"}));
        QCOMPARE(w->coarse_prop_cb_->currentText(), QString("Perm"));

        // A name of the user's own survives class and method changes.
        w->coarse_prop_cb_->setEditText("k_up");
        choose(w->property_class_cb_, "porosity");
        QCOMPARE(w->coarse_prop_cb_->currentText(), QString("k_up"));
        QCOMPARE(items(w->coarse_prop_cb_), QStringList({"k_up"}));

        choose(w->property_class_cb_, "permeability");
        choose(w->method_cb_, "DiagTensor");
        w->coarse_prop_i_cb_->setEditText("kxx");
        choose(w->method_cb_, "CardwellParson");
        QCOMPARE(w->coarse_prop_i_cb_->currentText(), QString("kxx"));
        QCOMPARE(w->coarse_prop_j_cb_->currentText(), QString("PermJ"));
        QCOMPARE(w->coarse_prop_k_cb_->currentText(), QString("PermK"));
    }

    void mapper_list_data() {
        QTest::addColumn<QString>("fine");
        QTest::addColumn<QString>("coarse");
        QTest::addColumn<QStringList>("mappers");
        const QStringList geometric = {"geometric"};
        QTest::newRow("no meta-model") << "fine"
                                       << "coarse" << geometric;
        QTest::newRow("fine only") << "fine_meta"
                                   << "coarse" << geometric;
        QTest::newRow("coarse only") << "fine"
                                     << "coarse_meta" << geometric;
        QTest::newRow("both") << "fine_meta"
                              << "coarse_meta"
                              << QStringList{"geometric", "parametric", "stratigraphic",
                                             "k-constrained geometric"};
    }

    void mapper_list() {
        QFETCH(QString, fine);
        QFETCH(QString, coarse);
        QFETCH(QStringList, mappers);
        Probe* w = open_wizard();
        // The fine grid is set first to look at the state with one grid chosen; the list is
        // narrowed when the coarse grid follows.
        w->fine_gridSelector_->setCurrentText(fine);
        // One grid alone leaves the full list.
        QCOMPARE(w->mapper_cb_->count(), 4);
        w->coarse_gridSelector_->setCurrentText(coarse);
        QCOMPARE(items(w->mapper_cb_), mappers);
        QCOMPARE(w->mapper_cb_->currentIndex(), 0);
    }

    // A grid merged from the fine one knows the cells each of its cells holds: the wizard
    // proposes the mapper that uses it, even where the grids carry no stratigraphic model.
    void mapper_proposed_for_a_merged_grid() {
        // The merge verb has to be known to the host before the command below can run. The merged
        // grid is then built from "fine" itself, which is what makes the parametric mapper usable.
        Orvane::register_grid_verbs();
        QVERIFY2(Orvane::CommandExecuterAction::execute(std::string(
                     "orvane sgrid_merge_multiple_sections name merged sgrid fine direction "
                     "\"first axis\" sections 0+1")),
                 Durvex::Test::message_dump().c_str());
        Probe* w = open_wizard();
        w->fine_gridSelector_->setCurrentText("fine");
        w->coarse_gridSelector_->setCurrentText("coarse");
        // An unrelated coarse grid comes first, to show that the proposal changes with the coarse
        // grid and is not already parametric for "fine" alone.
        QCOMPARE(w->mapper_cb_->currentText(), QString("geometric"));
        w->coarse_gridSelector_->setCurrentText("merged");
        QCOMPARE(items(w->mapper_cb_), QStringList({"geometric", "parametric"}));
        QCOMPARE(w->mapper_cb_->currentText(), QString("parametric"));
    }

    // Expected commands, compared character for character: the order of keys, the quotes and the
    // two blanks after the verb all count. A key added to the wizard's command has to be added to
    // the rows of the classes that write it.
    void command_text_data() {
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<QString>("command");
        const QString head = "orvane on SGrid fine";
        QTest::newRow("porosity defaults")
            << Choices{}
            << head +
                   " upscale_porosity  fine_region_name everywhere fine_porosity phi"
                   " Coarse coarse coarse_region_name everywhere coarse_porosity porosity"
                   " mapper \"geometric\" upscaler \"Power\" power 1 weight_using_volume 0"
                   " weight_using_property 0" +
                   geometric_command_tail;
        // Several names are joined with '+': regions r1 and r2 become "r1+r2" and the weights
        // "phi+ntg". weight_property_name is written here because weighting by property is on; the
        // default row has no such key after weight_using_property 0.
        QTest::newRow("porosity regions and weights")
            << with([](Choices& c) {
                   c.fine = {"ntg"};
                   c.fine_region_on = true;
                   c.fine_regions = {"r1", "r2"};
                   c.coarse_region_on = true;
                   c.coarse_regions = {"c1"};
                   c.volume = true;
                   c.weight_on = true;
                   c.weights = {"phi", "ntg"};
                   c.power = "2";
               })
            << head +
                   " upscale_porosity  fine_region_name r1+r2 fine_porosity ntg Coarse coarse"
                   " coarse_region_name c1 coarse_porosity porosity mapper \"geometric\""
                   " upscaler \"Power\" power 2 weight_using_volume 1 weight_using_property 1"
                   " weight_property_name phi+ntg" +
                   geometric_command_tail;
        // A ticked region box with nothing chosen means the same as an unticked one: the command
        // says "everywhere", and an empty region name is not written.
        QTest::newRow("regions on, none chosen")
            << with([](Choices& c) {
                   c.fine_region_on = true;
                   c.coarse_region_on = true;
                   c.coarse_regions = {};
               })
            << head +
                   " upscale_porosity  fine_region_name everywhere fine_porosity phi"
                   " Coarse coarse coarse_region_name everywhere coarse_porosity porosity"
                   " mapper \"geometric\" upscaler \"Power\" power 1 weight_using_volume 0"
                   " weight_using_property 0" +
                   geometric_command_tail;
        // The values are written as typed and just for ticked rows, so zero_value follows
        // zero_like_x 1. A negative no-data value is accepted with Sum, whereas DiagTensor refuses
        // it in validation_messages.
        QTest::newRow("porosity Sum, own name, pre-processing")
            << with([](Choices& c) {
                   c.method = "Sum";
                   c.coarse = {"phi_up"};
                   c.volume = true;
                   c.zero = "0.5";
                   c.neg = "0.25";
                   c.ndv = "-1";
                   c.create_region = true;
                   c.faults = false;
               })
            << head +
                   " upscale_porosity  fine_region_name everywhere fine_porosity phi"
                   " Coarse coarse coarse_region_name everywhere coarse_porosity phi_up"
                   " mapper \"geometric\" upscaler \"Sum\" power 1 weight_using_volume 1"
                   " weight_using_property 0 zero_like_x 1 zero_value 0.5 neg_like_x 1"
                   " neg_value 0.25 ndv_like_x 1 ndv_value -1 create_region_if_problems 1"
                   " do_fault_management 0";
        // The verb always takes three fine and three coarse names, so the single "kx" and the
        // single "Perm" are repeated for I, J and K. Sampling and boundary are written with their
        // defaults, even though Power shows no boundary row.
        QTest::newRow("permeability Power")
            << with([](Choices& c) {
                   c.property_class = "permeability";
                   c.fine = {"kx"};
               })
            << head +
                   " upscale_permeability  fine_region_name everywhere fine_Perm_I kx"
                   " fine_Perm_J kx fine_Perm_K kx Coarse coarse coarse_region_name everywhere"
                   " coarse_Perm_I Perm coarse_Perm_J Perm coarse_Perm_K Perm mapper"
                   " \"geometric\" upscaler \"Power\" power 1 n_I 3 n_J 3 n_K 3 manual_sampling 0"
                   " zero_like_x 0 neg_like_x 0 ndv_like_x 0 boundary Confined"
                   " create_region_if_problems 0 do_fault_management 1";
        // Zero as no-data value passes here, while CardwellParson refuses the same value in
        // validation_messages: the limit depends on the method.
        QTest::newRow("DiagTensor, fixed sampling, NDV 0")
            << with([](Choices& c) {
                   c.property_class = "permeability";
                   c.method = "DiagTensor";
                   c.fine = {"kx", "ky", "kz"};
                   c.sampling = 1;
                   c.n = {2, 4, 5};
                   c.ndv = "0";
               })
            << head +
                   " upscale_permeability  fine_region_name everywhere fine_Perm_I kx"
                   " fine_Perm_J ky fine_Perm_K kz Coarse coarse coarse_region_name everywhere"
                   " coarse_Perm_I PermI coarse_Perm_J PermJ coarse_Perm_K PermK mapper"
                   " \"geometric\" upscaler \"DiagTensor\" power 1 n_I 2 n_J 4 n_K 5"
                   " manual_sampling 1 zero_like_x 0 neg_like_x 0 ndv_like_x 1 ndv_value 0"
                   " boundary Confined create_region_if_problems 0 do_fault_management 1";
        // One fine name is repeated for the three axes, but the coarse side keeps three names of
        // its own.
        QTest::newRow("CardwellParson")
            << with([](Choices& c) {
                   c.property_class = "permeability";
                   c.method = "CardwellParson";
                   c.fine = {"ky"};
               })
            << head +
                   " upscale_permeability  fine_region_name everywhere fine_Perm_I ky"
                   " fine_Perm_J ky fine_Perm_K ky Coarse coarse coarse_region_name everywhere"
                   " coarse_Perm_I PermI coarse_Perm_J PermJ coarse_Perm_K PermK mapper"
                   " \"geometric\" upscaler \"CardwellParson\" power 1 n_I 3 n_J 3 n_K 3"
                   " manual_sampling 0 zero_like_x 0 neg_like_x 0 ndv_like_x 0 boundary"
                   " Confined create_region_if_problems 0 do_fault_management 1";
        // Boundary id 1 is written as "KConfined" without a hyphen, while the summary shows
        // "K-Confined". Solver id 1 adds "exact 1" after it.
        QTest::newRow("DFPressureSolver")
            << with([](Choices& c) {
                   c.property_class = "permeability";
                   c.method = "DFPressureSolver";
                   c.fine = {"kx", "ky", "kz"};
                   c.boundary = 1;
                   c.solver = 1;
               })
            << head +
                   " upscale_permeability  fine_region_name everywhere fine_Perm_I kx"
                   " fine_Perm_J ky fine_Perm_K kz Coarse coarse coarse_region_name everywhere"
                   " coarse_Perm_I PermI coarse_Perm_J PermJ coarse_Perm_K PermK mapper"
                   " \"geometric\" upscaler \"DFPressureSolver\" power 1 n_I 3 n_J 3 n_K 3"
                   " manual_sampling 0 zero_like_x 0 neg_like_x 0 ndv_like_x 0 boundary"
                   " KConfined exact 1 create_region_if_problems 0 do_fault_management 1";
        QTest::newRow("MixedPressureSolver")
            << with([](Choices& c) {
                   c.property_class = "permeability";
                   c.method = "MixedPressureSolver";
                   c.fine = {"kx", "ky", "kz"};
                   c.boundary = 2;
               })
            << head +
                   " upscale_permeability  fine_region_name everywhere fine_Perm_I kx"
                   " fine_Perm_J ky fine_Perm_K kz Coarse coarse coarse_region_name everywhere"
                   " coarse_Perm_I PermI coarse_Perm_J PermJ coarse_Perm_K PermK mapper"
                   " \"geometric\" upscaler \"MixedPressureSolver\" power 1 n_I 3 n_J 3 n_K 3"
                   " manual_sampling 0 zero_like_x 0 neg_like_x 0 ndv_like_x 0 boundary"
                   " Unconfined exact 0 create_region_if_problems 0 do_fault_management 1";
        // The indicator verb gets neither power nor weight keys, even though the wizard's fields
        // still hold their defaults.
        QTest::newRow("indicator")
            << with([](Choices& c) {
                   c.property_class = "indicator";
                   c.method = "MostProbable";
                   c.fine = {"facies_code"};
               })
            << head +
                   " upscale_indicator  fine_region_name everywhere fine_indicator facies_code"
                   " Coarse coarse coarse_region_name everywhere coarse_indicator facies mapper"
                   " \"geometric\" upscaler \"MostProbable\"" +
                   geometric_command_tail;
    }

    // Checks the text that reached the host. Fatal messages are checked first, so a refused choice
    // shows its reason rather than a bare difference in the number of commands. Whether the
    // command also yields the right values is the matter of commands_run_on_the_host.
    void command_text() {
        QFETCH(Choices, choices);
        QFETCH(QString, command);
        Probe* w = open_wizard();
        apply_choices(w, choices);
        press_apply(w);
        QVERIFY2(Durvex::Test::messages_at(MessageLevel::Fatal).empty(),
                 Durvex::Test::message_dump().c_str());
        QCOMPARE(Durvex::Test::commands().size(), size_t(1));
        QCOMPARE(QString::fromStdString(Durvex::Test::commands().front()), command);
        // Apply leaves the wizard open with its choices.
        delete_later_now();
        // The flush above gives a wrongly scheduled deletion the chance to happen. Without it
        // wizard_ would still be set even if Apply had closed the wizard.
        QVERIFY(wizard_);
        QVERIFY(w->isVisible());
        // The wizard is already on the Summary page, so this presses Apply again with unchanged
        // choices. One more command must be sent.
        press_apply(w);
        QCOMPARE(Durvex::Test::commands().size(), size_t(2));
    }

    void replace_joins_names_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<int>("count");
        QTest::newRow("three names") << "a b c"
                                     << "a+b+c" << 2;
        QTest::newRow("one name") << "phi"
                                  << "phi" << 0;
        QTest::newRow("empty") << ""
                               << "" << 0;
    }

    void replace_joins_names() {
        QFETCH(QString, text);
        QFETCH(QString, joined);
        QFETCH(int, count);
        // Made on the stack and without dialog(), because replace() works on the string alone. It
        // changes the string in place and returns the number of characters replaced: "a b c" has
        // two blanks, so it gives "a+b+c" and 2.
        Probe w;
        std::string s = text.toStdString();
        QCOMPARE(w.replace(s, ' ', '+'), count);
        QCOMPARE(QString::fromStdString(s), joined);
    }

    void validation_messages_data() {
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<QString>("message");
        // Choices for DiagTensor with the given I, J and K names. An empty string clears the box
        // the wizard had filled with a proposal, so that exactly one axis lacks its name.
        auto tensor = [](const QStringList& fine) {
            return with([&](Choices& c) {
                c.property_class = "permeability";
                c.method = "DiagTensor";
                c.fine = fine;
            });
        };
        // The fine name "phi" is still applied here, but the missing grid is the message expected.
        QTest::newRow("no fine grid")
            << with([](Choices& c) { c.fine_grid = ""; }) << "Please choose a fine sgrid name";
        QTest::newRow("no coarse grid")
            << with([](Choices& c) { c.coarse_grid = ""; }) << "Please choose a coarse sgrid name";
        QTest::newRow("no fine porosity")
            << with([](Choices& c) { c.fine = {""}; }) << "Please choose a fine porosity name";
        QTest::newRow("no fine I")
            << tensor({"", "ky", "kz"}) << "Please choose a fine permeability I name";
        QTest::newRow("no fine J")
            << tensor({"kx", "", "kz"}) << "Please choose a fine permeability J name";
        QTest::newRow("no fine K")
            << tensor({"kx", "ky", ""}) << "Please choose a fine permeability K name";
        QTest::newRow("no fine permeability") << with([](Choices& c) {
            c.property_class = "permeability";
            c.fine = {""};
        }) << "Please choose a fine permeability name";
        QTest::newRow("no fine indicator") << with([](Choices& c) {
            c.property_class = "indicator";
            c.method = "MostProbable";
            c.fine = {""};
        }) << "Please choose a fine property name";
        QTest::newRow("no weight property") << with([](Choices& c) { c.weight_on = true; })
                                            << "Please choose a property name for weight";
        // One zero among the three counts is enough for refusal; the permeability class is needed
        // because porosity has no sampling row.
        QTest::newRow("sampling 0 along J") << with([](Choices& c) {
            c.property_class = "permeability";
            c.fine = {"kx"};
            c.n = {3, 0, 3};
        }) << "Please enter strictly positive interger for the sampling";
        QTest::newRow("zero value -1") << with([](Choices& c) { c.zero = "-1"; })
                                       << "Please enter strictly positive value for treatment of 0";
        // The replacement for negative values must be above zero, so 0 itself is the boundary case
        // that is refused.
        QTest::newRow("negative value 0")
            << with([](Choices& c) { c.neg = "0"; })
            << "Please enter strictly positive value for treatment of negative values";
        // This row and the next give the same message for different limits. CardwellParson accepts
        // neither zero nor less, so 0 fails; DiagTensor accepts 0, as a command_text row shows, so
        // it takes -1 to fail.
        QTest::newRow("NDV 0, method refuses zero") << with([](Choices& c) {
            c.property_class = "permeability";
            c.method = "CardwellParson";
            c.fine = {"kx"};
            c.ndv = "0";
        }) << "Please enter strictly positive value for treatment of NDV";
        QTest::newRow("NDV negative, method refuses negatives") << with([](Choices& c) {
            c.property_class = "permeability";
            c.method = "DiagTensor";
            c.fine = {"kx", "ky", "kz"};
            c.ndv = "-1";
        }) << "Please enter strictly positive value for treatment of NDV";
        // The power goes into the command as typed and unquoted. A blank would end the value and a
        // semicolon stands for more text after it, so such input has to be stopped before a
        // command is sent. The blank is what gets reported.
        QTest::newRow("power with a blank") << with([](Choices& c) { c.power = "1 ; destroy"; })
                                            << "The power value contains a blank";
        QTest::newRow("empty power")
            << with([](Choices& c) { c.power = ""; }) << "The power value is empty";
        QTest::newRow("coarse name with ;") << with([](Choices& c) { c.coarse = {"a;b"}; })
                                            << "The coarse porosity name contains a \";\"";
        QTest::newRow("empty coarse name")
            << with([](Choices& c) { c.coarse = {""}; }) << "The coarse porosity name is empty";
        QTest::newRow("coarse K name with a quote") << with([](Choices& c) {
            c.property_class = "permeability";
            c.method = "CardwellParson";
            c.fine = {"kx"};
            c.coarse = {"PermI", "PermJ", "k\"z"};
        }) << "The coarse permeability K name contains a double quote";
        // "k x" is not in the list, so set_names types it. Typed fine names get the same check of
        // characters as output names.
        QTest::newRow("typed fine permeability with a blank") << with([](Choices& c) {
            c.property_class = "permeability";
            c.fine = {"k x"};
        }) << "The fine permeability name contains a blank";
    }

    void validation_messages() {
        QFETCH(Choices, choices);
        QFETCH(QString, message);
        Probe* w = open_wizard();
        apply_choices(w, choices);
        press_apply(w);
        // Three things hold for refused choices: no command goes out, one message alone is
        // reported even if more could be said, and the wizard stays. The log text has two line
        // ends that the summary comparison below leaves out.
        QVERIFY(Durvex::Test::commands().empty());
        const auto fatal = Durvex::Test::messages_at(MessageLevel::Fatal);
        QCOMPARE(fatal.size(), size_t(1));
        QCOMPARE(QString::fromStdString(fatal.front()), message + "\n\n");
        // The Summary page shows the same message first, in red.
        QVERIFY(w->summary_edit_->toPlainText().startsWith(message));
        QVERIFY(w->summary_edit_->toHtml().contains("#ff0000"));
        QVERIFY(wizard_);
    }

    // Whether a no-data value is allowed depends on the upscaler, and that is asked of its
    // factory. With the factories gone the answer cannot be had, so the wizard must send nothing.
    // The domain is removed after the choices are applied, because the wizard's lists are filled
    // by then.
    void ndv_without_factory_sends_nothing() {
        Probe* w = open_wizard();
        apply_choices(w, with([](Choices& c) { c.ndv = "1"; }));
        Orvane::FactoryLib::instance()->remove_domain(
            Durvex::DurvexGridObjUpscalerFactoriesDomain());
        press_apply(w);
        // Registers the factories again before the first check. A failed check returns from the
        // test at once, and the tests after it would then run without upscalers.
        Durvex::UpscalerFactories::register_all();
        QVERIFY(Durvex::Test::commands().empty());
        const auto fatal = Durvex::Test::messages_at(MessageLevel::Fatal);
        QCOMPARE(fatal.size(), size_t(1));
        // The message is an empty line: nothing was wrong with the choices themselves, so there is
        // no text to show, but the refusal is still reported.
        QCOMPARE(fatal.front(), std::string("\n"));
    }

    void no_method_for_a_class_is_reported() {
        Probe* w = open_wizard();
        // A class that no upscaler serves is added to the list by hand, since the wizard offers
        // none itself. choose() then reports it to the wizard like a user's pick.
        w->property_class_cb_->addItem("velocity");
        choose(w->property_class_cb_, "velocity");
        QCOMPARE(w->method_cb_->count(), 0);
        QCOMPARE(Durvex::Test::messages_at(MessageLevel::Error),
                 std::vector<std::string>{"No method associated to the property class\n"});
        // With no method there is nothing to set, so the rows that depend on one must all go,
        // including those shown for the porosity Power method before.
        for (QWidget* frame : {w->power_frame_, w->weight_volume_frame_, w->sampling_frame_,
                               w->boundary_frame_, w->solver_frame_})
            QVERIFY(frame->isHidden());
    }

    void summary_text_data() {
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<QStringList>("lines");
        // Common ending of the summaries with pre- and post-processing off. The two empty entries
        // at the end come from the line ends that close the text.
        const QStringList tail = {"",
                                  "Pre-processing Options:",
                                  "Set 0 to: Off",
                                  "Set negative values to: Off",
                                  "Set no-data values to: Off",
                                  "",
                                  "Post-processing Options: Off",
                                  "",
                                  ""};
        const QStringList porosity = {"Fine grid: fine",
                                      "Coarse grid: coarse",
                                      "",
                                      "Fine grid property: phi",
                                      "Coarse grid property: porosity",
                                      "",
                                      "Mapper: geometric",
                                      "Take faults into account: On",
                                      "Property type: porosity",
                                      "Method: Power"};
        QTest::newRow("porosity") << Choices{} << porosity + tail;
        QStringList markup = porosity;
        // Index 4 is the coarse property line in the list above. Were the name put into the rich
        // text unescaped, the tags would vanish from the plain text and the line would read
        // "phi&up".
        markup[4] = "Coarse grid property: <b>phi&up</b>";
        QTest::newRow("a name with markup shows as typed")
            << with([](Choices& c) { c.coarse = {"<b>phi&up</b>"}; }) << markup + tail;
        // Lines for regions and weights are there only when switched on; the default summary
        // leaves them out. No coarse region is chosen here, so no such line follows. Names are
        // separated by blanks in the summary, not by '+' as in the command.
        QTest::newRow("porosity regions, weights, pre-processing")
            << with([](Choices& c) {
                   c.fine_region_on = true;
                   c.fine_regions = {"r1", "r2"};
                   c.volume = true;
                   c.weight_on = true;
                   c.weights = {"phi", "ntg"};
                   c.zero = "0.5";
                   c.create_region = true;
                   c.faults = false;
               })
            << QStringList{"Fine grid: fine",
                           "Coarse grid: coarse",
                           "Fine grid regions: r1 r2",
                           "",
                           "Fine grid property: phi",
                           "Coarse grid property: porosity",
                           "",
                           "Mapper: geometric",
                           "Take faults into account: Off",
                           "Property type: porosity",
                           "Method: Power",
                           "Weight by cell volume: On",
                           "Weight by product of properties: phi ntg",
                           "",
                           "Pre-processing Options:",
                           "Set 0 to: 0.5",
                           "Set negative values to: Off",
                           "Set no-data values to: Off",
                           "",
                           "Post-processing Options: Create regions",
                           "",
                           ""};
        const QStringList perm_head = {"Fine grid: fine", "Coarse grid: coarse", ""};
        QTest::newRow("CardwellParson")
            << with([](Choices& c) {
                   c.property_class = "permeability";
                   c.method = "CardwellParson";
                   c.fine = {"kx"};
               })
            << perm_head +
                   QStringList{"Fine grid property: kx",
                               "Coarse grid property: PermI;PermJ;PermK",
                               "",
                               "Mapper: geometric",
                               "Take faults into account: On",
                               "Property type: permeability",
                               "Method: CardwellParson",
                               "Adaptive sampling: On",
                               "I:3 J:3 K:3"} +
                   tail;
        // Sampling id 1 turns the adaptive line to Off. The I, J and K counts are listed in both
        // sampling modes.
        QTest::newRow("DiagTensor") << with([](Choices& c) {
            c.property_class = "permeability";
            c.method = "DiagTensor";
            c.fine = {"kx", "ky", "kz"};
            c.sampling = 1;
        })
                                    << perm_head +
                                           QStringList{"Fine grid property: kx;ky;kz",
                                                       "Coarse grid property: PermI;PermJ;PermK",
                                                       "",
                                                       "Mapper: geometric",
                                                       "Take faults into account: On",
                                                       "Property type: permeability",
                                                       "Method: DiagTensor",
                                                       "Adaptive sampling: Off",
                                                       "I:3 J:3 K:3",
                                                       "Boundary Conditions: Confined"} +
                                           tail;
        // The solver line comes last and belongs to the pressure solvers; DiagTensor above has
        // none.
        QTest::newRow("MixedPressureSolver exact")
            << with([](Choices& c) {
                   c.property_class = "permeability";
                   c.method = "MixedPressureSolver";
                   c.fine = {"kx", "ky", "kz"};
                   c.boundary = 1;
                   c.solver = 1;
               })
            << perm_head +
                   QStringList{"Fine grid property: kx;ky;kz",
                               "Coarse grid property: PermI;PermJ;PermK",
                               "",
                               "Mapper: geometric",
                               "Take faults into account: On",
                               "Property type: permeability",
                               "Method: MixedPressureSolver",
                               "Adaptive sampling: On",
                               "I:3 J:3 K:3",
                               "Boundary Conditions: K-Confined",
                               "Solver method: Exact"} +
                   tail;
        QTest::newRow("indicator") << with([](Choices& c) {
            c.property_class = "indicator";
            c.method = "MostProbable";
            c.fine = {"facies_code"};
        })
                                   << QStringList{"Fine grid: fine",
                                                  "Coarse grid: coarse",
                                                  "",
                                                  "Fine grid property: facies_code",
                                                  "Coarse grid property: facies",
                                                  "",
                                                  "Mapper: geometric",
                                                  "Take faults into account: On",
                                                  "Property type: indicator",
                                                  "Method: MostProbable"} +
                                          tail;
        // The fine list is emptied too, so no name is typed into the property box and its line
        // ends at the colon. The message and an empty line come first, and the usual summary
        // follows, so the user sees the reason together with the choices.
        QTest::newRow("no fine grid") << with([](Choices& c) {
            c.fine_grid = "";
            c.fine = {};
        })
                                      << QStringList{"Please choose a fine sgrid name",
                                                     "",
                                                     "Fine grid:",
                                                     "Coarse grid: coarse",
                                                     "",
                                                     "Fine grid property:",
                                                     "Coarse grid property: porosity",
                                                     "",
                                                     "Mapper: geometric",
                                                     "Take faults into account: On",
                                                     "Property type: porosity",
                                                     "Method: Power"} +
                                             tail;
        // The refused value is still listed below the message as "Set 0 to: -2", so the user can
        // see which entry caused it.
        QTest::newRow("zero value -2")
            << with([](Choices& c) { c.zero = "-2"; })
            << QStringList{"Please enter strictly positive value for treatment of 0",
                           "",
                           "Fine grid: fine",
                           "Coarse grid: coarse",
                           "",
                           "Fine grid property: phi",
                           "Coarse grid property: porosity",
                           "",
                           "Mapper: geometric",
                           "Take faults into account: On",
                           "Property type: porosity",
                           "Method: Power",
                           "",
                           "Pre-processing Options:",
                           "Set 0 to: -2",
                           "Set negative values to: Off",
                           "Set no-data values to: Off",
                           "",
                           "Post-processing Options: Off",
                           "",
                           ""};
    }

    void summary_text() {
        QFETCH(Choices, choices);
        QFETCH(QStringList, lines);
        Probe* w = open_wizard();
        apply_choices(w, choices);
        go_to_summary(w);
        QCOMPARE(summary_lines(w), lines);
        // The summary only reads the choices.
        QVERIFY(Durvex::Test::commands().empty());
    }

    // Follows the one button that is Help on six pages and OK on the Summary page. The test walks
    // forward, presses it there, goes back and presses it again, so both the label and the action
    // must change each time the page does.
    void help_and_ok_switch_on_the_summary_page() {
        Probe* w = open_wizard();
        QAbstractButton* help = w->button(QWizard::HelpButton);
        // One topic per page before the Summary, in page order. The loop clicks first and steps
        // afterwards, so it ends on the Summary page after six steps.
        const QStringList topics = {
            "dox_SGridUpscalePropertyDialog",      "dox_SGridUpscalePropMappingMethod",
            "dox_SGridUpscalePropUpscalingMethod", "dox_SGridUpscalePropertyDefinitions",
            "dox_SGridUpscalePropPreprocessing",   "dox_SGridUpscalePropPostProcessing"};
        for (const QString& topic : topics) {
            QCOMPARE(help->text(), QString("Help"));
            QCOMPARE(help->toolTip(), QString("Launch help"));
            help->click();
            QCOMPARE(QString::fromStdString(Orvane::XMHelpManager::instance()->topics().back()),
                     "help:?context=ReservoirProduction&topic=" + topic);
            w->next();
        }
        QCOMPARE(w->currentPage(), w->summary_page_);
        QCOMPARE(help->text(), QString("OK"));
        QCOMPARE(help->toolTip(), QString("Apply (close window)"));
        // The Summary page has no topic of its own, so the last one stays in place while the
        // button acts as OK.
        QCOMPARE(std::string(w->help_topic_), std::string("dox_SGridUpscalePropPostProcessing"));

        // OK with invalid choices reports and keeps the wizard.
        const size_t help_count = Orvane::XMHelpManager::instance()->topics().size();
        help->click();
        QCOMPARE(Durvex::Test::messages_at(MessageLevel::Fatal),
                 std::vector<std::string>{"Please choose a fine sgrid name\n\n"});
        QCOMPARE(Orvane::XMHelpManager::instance()->topics().size(), help_count);
        delete_later_now();
        QVERIFY(wizard_);

        // Back on another page the button is Help again and opens that page's topic.
        w->back();
        // Two steps back from page 7 lead to page 5, the pre-processing page, hence the topic
        // expected below.
        w->back();
        QCOMPARE(help->text(), QString("Help"));
        help->click();
        QCOMPARE(Orvane::XMHelpManager::instance()->topics().back(),
                 std::string("help:?context=ReservoirProduction&topic="
                             "dox_SGridUpscalePropPreprocessing"));
        QVERIFY(Durvex::Test::commands().empty());

        // OK with valid choices sends the command once and closes the wizard.
        w->fine_gridSelector_->setCurrentText("fine");
        w->coarse_gridSelector_->setCurrentText("coarse");
        go_to_summary(w);
        help->click();
        QCOMPARE(Durvex::Test::commands().size(), size_t(1));
        // Closing schedules the deletion rather than doing it at once, so the pending events are
        // run before wizard_ is tested.
        delete_later_now();
        QVERIFY(!wizard_);
    }

    void cancel_deletes_the_wizard() {
        Probe* w = open_wizard();
        w->button(QWizard::CancelButton)->click();
        delete_later_now();
        QVERIFY(!wizard_);
        QVERIFY(Durvex::Test::commands().empty());
    }

    void init_preselects_grid_and_property_data() {
        QTest::addColumn<QStringList>("arguments");  // key=value pairs
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("property");
        QTest::newRow("grid and property") << QStringList{"sgrid=fine", "property=ntg"} << "fine"
                                           << "ntg";
        // Without a property the box takes the last property of the class (phi and ntg are
        // both porosity).
        QTest::newRow("grid only") << QStringList{"sgrid=fine"} << "fine"
                                   << "ntg";
        // A property without a grid has nothing to be looked up in, so the grid stays empty. An
        // empty expected property means that the test stops after the grid check.
        QTest::newRow("property only") << QStringList{"property=ntg"} << ""
                                       << "";
        QTest::newRow("unknown grid") << QStringList{"sgrid=nothing", "property=ntg"} << ""
                                      << "";
        // An unknown property is passed over: the box falls back to the proposal for the class, as
        // if only the grid had been given.
        QTest::newRow("unknown property") << QStringList{"sgrid=fine", "property=nothing"} << "fine"
                                          << "ntg";
    }

    void init_preselects_grid_and_property() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, grid);
        QFETCH(QString, property);
        Probe* w = open_wizard();
        Orvane::ICommandStub stub;
        // Splits at the first '=': the key is what stands before it and the value is all that
        // follows.
        for (const QString& a : arguments)
            stub.set(a.section('=', 0, 0).toStdString(), a.section('=', 1).toStdString());
        w->init(&stub);
        QCOMPARE(w->fine_gridSelector_->currentText(), grid);
        if (property.isEmpty()) return;
        QCOMPARE(w->fine_prop_cb_->currentText(), property);
        // A property named by the caller goes into the I, J and K boxes as well, so it is in place
        // if the user turns to a tensor method. With no valid property those boxes follow other
        // rules and are not compared.
        if (arguments.contains("property=ntg"))
            for (auto* box : {w->fine_prop_i_cb_, w->fine_prop_j_cb_, w->fine_prop_k_cb_})
                QCOMPARE(box->currentText(), property);
    }

    // init() needs the widgets that dialog() creates. Called too early it must report the missing
    // selector as an internal error and return, rather than use a null pointer.
    void init_before_dialog_is_an_internal_error() {
        Probe w;
        Orvane::ICommandStub stub{{"sgrid", "fine"}};
        w.init(&stub);
        const auto& messages = Durvex::Test::messages();
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages.front().level, MessageLevel::Internal);
        QCOMPARE(messages.front().text, std::string("Pointer is nil: fine_gridSelector_\n"));
        QCOMPARE(messages.front().source, std::string("xmpropertyupscale"));
        // This is the source line carried by the message. Moving the check inside the wizard's own
        // source changes the number, and this value has to follow.
        QCOMPARE(messages.front().line, 109);
    }

    // The command the wizard writes is what the host's upscaling verbs read: the coarse
    // property appears with the averaged values. The coarse grid is made from the fine one by
    // merging two by two along I, J and K, so every coarse cell holds eight fine cells.
    void commands_run_on_the_host_data() {
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<QString>("coarse_property");
        QTest::addColumn<double>("first_cell");
        // phi = 0.01 (i + j + k) + 0.1: the arithmetic mean of the first coarse cell's eight
        // fine cells is 0.115; kx, ky, kz are the same field.
        QTest::newRow("porosity Power")
            << with([](Choices& c) { c.coarse_grid = "merged"; }) << "porosity" << 0.115;
        QTest::newRow("permeability Power") << with([](Choices& c) {
            c.coarse_grid = "merged";
            c.property_class = "permeability";
            c.fine = {"kx"};
            c.coarse = {"Perm"};
        }) << "Perm" << 0.115;
        // A negative number means that the first cell's value is not compared, since no simple
        // mean gives it. That the property exists with a value in each cell is still checked.
        QTest::newRow("permeability DiagTensor") << with([](Choices& c) {
            c.coarse_grid = "merged";
            c.property_class = "permeability";
            c.method = "DiagTensor";
            c.fine = {"kx", "ky", "kz"};
        }) << "PermI" << -1.0;
        QTest::newRow("indicator MostProbable") << with([](Choices& c) {
            c.coarse_grid = "merged";
            c.property_class = "indicator";
            c.method = "MostProbable";
            c.fine = {"facies_code"};
        }) << "facies" << -1.0;
    }

    void commands_run_on_the_host() {
        QFETCH(Choices, choices);
        QFETCH(QString, coarse_property);
        QFETCH(double, first_cell);
        Orvane::register_grid_verbs();
        // The three merges build on each other, m1 to m2 to merged, so their order and names are
        // tied together. The 64 fine cells become 32, 16 and finally 8, which the count below
        // confirms before the wizard is opened.
        for (const char* step : {"orvane sgrid_merge_multiple_sections name m1 sgrid fine "
                                 "direction \"first axis\" sections 0+1+2+3",
                                 "orvane sgrid_merge_multiple_sections name m2 sgrid m1 direction "
                                 "\"second axis\" sections 0+1+2+3",
                                 "orvane sgrid_merge_multiple_sections name merged sgrid m2 "
                                 "direction \"vertical\" sections 0+1+2+3"})
            QVERIFY2(Orvane::CommandExecuterAction::execute(std::string(step)),
                     Durvex::Test::message_dump().c_str());
        Orvane::SGrid* merged = Orvane::DarezerLib::instance()->find_sgrid("merged");
        QCOMPARE(merged->cell_count(), size_t(8));
        // Opened after the merges, so that "merged" exists when the choices name it.
        Probe* w = open_wizard();
        apply_choices(w, choices);
        press_apply(w);
        QVERIFY2(Durvex::Test::messages_at(MessageLevel::Error).empty() &&
                     Durvex::Test::messages_at(MessageLevel::Fatal).empty(),
                 Durvex::Test::message_dump().c_str());
        const Orvane::GridProperty* result = merged->find_property(coarse_property.toStdString());
        QVERIFY2(result, Durvex::Test::message_dump().c_str());
        // Each coarse cell covers fine cells that have values, so a cell without a result would
        // mean that the mapping missed it.
        for (size_t c = 0; c < merged->cell_count(); ++c) QVERIFY(result->has_value(c));
        if (first_cell >= 0) QCOMPARE_LE(std::abs(result->values()[0] - first_cell), 1e-6);

        // Applied: the quality check of the new property is offered, and runs in its window.
        QAbstractButton* qc = w->button(QWizard::CustomButton1);
        QVERIFY(w->testOption(QWizard::HaveCustomButton1));
        QCOMPARE(qc->text(), QString("Upscaling QC..."));
        qc->click();
        Orvane::XMQShell* shell = Orvane::XMQShell::find("UpscalingQcShell");
        QVERIFY(shell);
        QVERIFY2(merged->find_activity("qc_fine_" + choices.fine.front().toStdString()),
                 Durvex::Test::message_dump().c_str());
        // The check window is a separate shell that cleanup does not know of, so it is destroyed
        // here and its deferred deletions are run.
        shell->destroy();
        delete_later_now();
    }

    // Names beyond ASCII are found and written as the host spells them (UTF-8): the grids and
    // the fine property are found, the coarse property bears the typed name.
    void non_ascii_names_reach_the_host() {
        Orvane::register_grid_verbs();
        // QString reads these literals as UTF-8, so the file must stay saved in that encoding, or
        // the names would no longer match the ones given to the host.
        Orvane::SGrid* fine = Durvex::Test::make_grid("résumé", 4, 4, 2);
        Durvex::Test::add_linear_property(fine, "porosité", "porosity", 0.01, 0.01, 0.01, 0.1);
        QVERIFY2(Orvane::CommandExecuterAction::execute(std::string(
                     "orvane sgrid_merge_multiple_sections name grossière sgrid résumé direction "
                     "\"vertical\" sections 0+1")),
                 Durvex::Test::message_dump().c_str());
        Probe* w = open_wizard();
        apply_choices(w, with([](Choices& c) {
                          c.fine_grid = "résumé";
                          c.coarse_grid = "grossière";
                          c.fine = {"porosité"};
                          c.coarse = {"porosité_moyenne"};
                      }));
        press_apply(w);
        QVERIFY2(Durvex::Test::messages_at(MessageLevel::Error).empty() &&
                     Durvex::Test::messages_at(MessageLevel::Fatal).empty(),
                 Durvex::Test::message_dump().c_str());
        const Orvane::SGrid* coarse = Orvane::DarezerLib::instance()->find_sgrid("grossière");
        QVERIFY(coarse);
        QVERIFY2(coarse->find_property("porosité_moyenne"), Durvex::Test::message_dump().c_str());
    }

    // OK closes the wizard only when the host ran the command.
    void refused_command_keeps_the_wizard_open() {
        // Replaces the verb by one that logs an error and returns false, which is how the host
        // tells the wizard that the command did not run. The choices themselves are valid, so the
        // refusal comes from the host and not from validation.
        Orvane::CommandLib::instance()->register_verb("upscale_porosity",
                                                      [](const Orvane::Command&) {
                                                          Orvane::Logger::error("refused\n");
                                                          return false;
                                                      });
        Probe* w = open_wizard();
        apply_choices(w, Choices{});
        go_to_summary(w);
        QCOMPARE(w->buttonText(QWizard::HelpButton), QString("OK"));
        w->button(QWizard::HelpButton)->click();
        // Puts the real verb back before the checks below, as a failed one would leave the test
        // early. The second click at the end needs it as well.
        Durvex::UpscaleVerbs::register_all();
        QVERIFY(wizard_);
        QVERIFY(w->isVisible());
        // The refused command was still sent and counts as one; a refusal does not take it back.
        QCOMPARE(int(Durvex::Test::commands().size()), 1);
        w->button(QWizard::HelpButton)->click();
        // No deferred deletion has been run here, so the closed wizard may still exist. Being gone
        // or being invisible both count as closed.
        QVERIFY(!wizard_ || !wizard_->isVisible());
    }

    // Grabs pages 1, 3 and 7 as PNG files into $DURVEX_GRAB_DIR when it is set.
    void method_page_layout_data() {
        QTest::addColumn<QString>("property_class");
        QTest::addColumn<QString>("method");
        QTest::newRow("porosity Power") << "porosity"
                                        << "Power";
        QTest::newRow("permeability DFPressureSolver") << "permeability"
                                                       << "DFPressureSolver";
        QTest::newRow("permeability MixedPressureSolver") << "permeability"
                                                          << "MixedPressureSolver";
    }

    // At the size the wizard opens with, the rows a method shows have room; the window grows
    // to them and cannot be shrunk below what its pages need.
    void method_page_layout() {
        QFETCH(QString, property_class);
        QFETCH(QString, method);
        Probe* w = open_wizard();
        // Sizes and positions are final only once the window is on the screen, so measuring
        // earlier would judge a layout the user never sees.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->next();
        w->next();
        // Chosen on the method page itself, two steps in, since the rows have to appear while the
        // page is shown for the window to grow to them.
        choose(w->property_class_cb_, property_class);
        choose(w->method_cb_, method);
        QCoreApplication::processEvents();
        QStringList faults = Durvex::Test::layout_faults(w);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QVERIFY(Durvex::Test::save_window_image(w, "propupscale_" + method));
        // Qt does not go below a window's minimum size, so asking for 1 by 1 gives the smallest
        // size a user can reach. The same layout check then shows whether that minimum is large
        // enough.
        w->resize(1, 1);
        QCoreApplication::processEvents();
        faults = Durvex::Test::layout_faults(w);
        QVERIFY2(faults.isEmpty(), qPrintable("shrunk: " + faults.join('\n')));
    }

    void fields_of_a_page_line_up_data() {
        QTest::addColumn<int>("page");
        // The number is both the page's index from zero and the count of next() calls needed to
        // reach it.
        QTest::newRow("grids") << 0;
        QTest::newRow("method") << 2;
        QTest::newRow("properties") << 3;
    }

    // The boxes of one page start at one x, and a label that belongs to a box is disabled
    // with it.
    void fields_of_a_page_line_up() {
        QFETCH(int, page);
        Probe* w = open_wizard();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        apply_choices(w, Choices{});
        for (int i = 0; i < page; ++i) w->next();
        QCoreApplication::processEvents();
        QList<QWidget*> boxes;
        // A grid selector is a label and a box together, so its inner box is compared; the
        // selector itself starts at its label.
        if (page == 0)
            boxes = {w->fine_gridSelector_->combo(), w->fine_region_cb_,
                     w->coarse_gridSelector_->combo(), w->coarse_region_cb_};
        if (page == 2) boxes = {w->property_class_cb_, w->method_cb_};
        if (page == 3) boxes = {w->fine_prop_cb_, w->coarse_prop_cb_};
        for (QWidget* box : boxes) {
            QVERIFY(box->isVisible());
            // The boxes sit in different frames, so their own x values do not compare. mapTo()
            // turns them into positions in the window, measured against the first box.
            QCOMPARE(box->mapTo(w, QPoint(0, 0)).x(), boxes.front()->mapTo(w, QPoint(0, 0)).x());
        }
        // The weight label is on the method page, so the other pages end here. The default choices
        // leave weighting off, which is why the label has to start disabled.
        if (page != 2) return;
        QVERIFY(!w->weight_property_cb_->label()->isEnabled());
        w->weight_property_check_->setChecked(true);
        QVERIFY(w->weight_property_cb_->label()->isEnabled());
        w->weight_property_check_->setChecked(false);
        QVERIFY(!w->weight_property_cb_->label()->isEnabled());
    }

    // Every page at the size the wizard opens with: nothing crushed or overlapping.
    void pages_at_opening_size() {
        Probe* w = open_wizard();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        apply_choices(w, Choices{});
        // Checks first and steps afterwards, so seven rounds cover the seven pages. The next()
        // after the last one has no page to go to and leaves the wizard on the Summary.
        for (int page = 1; page <= 7; ++page) {
            QCoreApplication::processEvents();
            const QStringList faults = Durvex::Test::layout_faults(w);
            QVERIFY2(faults.isEmpty(),
                     qPrintable(QString("page %1: %2").arg(page).arg(faults.join('\n'))));
            QVERIFY(Durvex::Test::save_window_image(w, QString("propupscale_page%1").arg(page)));
            w->next();
        }
    }

    // The first column is a key that hidden_texts compares with its own list. A key it does not
    // know would leave the text empty and fail the row, so a new row needs a branch there too.
    void hidden_texts_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("text");
        QTest::newRow("title") << "title"
                               << "SGrid Upscale Property";
        QTest::newRow("Apply text") << "Apply text"
                                    << "Apply";
        QTest::newRow("Apply tip") << "Apply tip"
                                   << "Apply (leave window open)";
        QTest::newRow("Cancel tip") << "Cancel tip"
                                    << "Cancel (close window)";
        QTest::newRow("Help tip") << "Help tip"
                                  << "Launch help";
        QTest::newRow("OK tip on the summary") << "OK tip"
                                               << "Apply (close window)";
        QTest::newRow("fine selector title") << "fine title"
                                             << "Fine SGrid";
        QTest::newRow("fine selector tip")
            << "fine tip"
            << "Select the fine stratigraphic grid you want to upscale.";
        QTest::newRow("coarse selector title") << "coarse title"
                                               << "Coarse SGrid";
        QTest::newRow("coarse selector tip")
            << "coarse tip"
            << "Select the coarse stratigraphic grid you want to upscale to.";
    }

    // The texts a user only sees on the title bar or in a tool tip.
    void hidden_texts() {
        QFETCH(QString, what);
        QFETCH(QString, text);
        Probe* w = open_wizard();
        QString shown;
        if (what == "title") shown = w->windowTitle();
        if (what == "Apply text") shown = w->button(QWizard::FinishButton)->text();
        if (what == "Apply tip") shown = w->button(QWizard::FinishButton)->toolTip();
        if (what == "Cancel tip") shown = w->button(QWizard::CancelButton)->toolTip();
        if (what == "Help tip") shown = w->button(QWizard::HelpButton)->toolTip();
        // The tip changes with the button's role, so the Summary page has to be reached first; on
        // the other pages the same button gives "Launch help".
        if (what == "OK tip") {
            go_to_summary(w);
            shown = w->button(QWizard::HelpButton)->toolTip();
        }
        if (what == "fine title") shown = w->fine_gridSelector_->label()->text();
        if (what == "fine tip") shown = w->fine_gridSelector_->toolTip();
        if (what == "coarse title") shown = w->coarse_gridSelector_->label()->text();
        if (what == "coarse tip") shown = w->coarse_gridSelector_->toolTip();
        QCOMPARE(shown, text);
    }

    // At the size the wizard opens with, every widget of the page shown lies inside the window.
    void grab_pages() {
        Probe* w = open_wizard();
        const QString dir = qEnvironmentVariable("DURVEX_GRAB_DIR");
        // A failed check inside this lambda leaves the lambda and not the test, so the walk
        // continues and later pages are still examined.
        auto grab = [&](const QString& name) {
            // Pages shown for the first time lay themselves out in posted events.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (QWidget* child : w->findChildren<QWidget*>()) {
                // Skips child widgets that are windows of their own, such as a popup, as they may
                // lie outside the wizard, and those hidden by a page or row. For the rest the
                // rectangle is moved into window coordinates and must fit inside.
                if (child->isWindow() || !child->isVisibleTo(w)) continue;
                const QRect r(child->mapTo(w, QPoint(0, 0)), child->size());
                QVERIFY2(
                    w->rect().contains(r),
                    qPrintable(QString("%1: %2 \"%3\" at %4,%5 %6x%7 in %8x%9")
                                   .arg(name, child->metaObject()->className(), child->objectName())
                                   .arg(r.x())
                                   .arg(r.y())
                                   .arg(r.width())
                                   .arg(r.height())
                                   .arg(w->width())
                                   .arg(w->height())));
            }
            const QPixmap shot = w->grab();
            if (!dir.isEmpty())
                QVERIFY(shot.save(QDir(dir).filePath("propupscale_" + name + ".png")));
        };
        apply_choices(w, Choices{});
        grab("page1");
        w->next();
        w->next();
        grab("page3_porosity");
        // Applied while the method page is open, so its rows change in place and the next grab
        // shows the larger set that DFPressureSolver needs.
        apply_choices(w, with([](Choices& c) {
                          c.property_class = "permeability";
                          c.method = "DFPressureSolver";
                          c.fine = {"kx", "ky", "kz"};
                      }));
        grab("page3_permeability");
        w->next();
        grab("page4_permeability");
        go_to_summary(w);
        grab("page7");
    }
};

// Supplies main() with a QApplication and runs the private slots, each once per row of its _data
// slot where there is one. The class is defined in a .cpp file, so the generated moc code has to
// be included after it.
QTEST_MAIN(TestPropertyUpscaleWizard)
#include "test_gui_propupscale.moc"
