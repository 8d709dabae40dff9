/*
 * Builds the radio buttons for choosing how regions pass to upscaled cells, and reads back the
 * percentile that goes with the choice. The button ids tie the two halves together: the table
 * position of a mode is its id, and the reader uses that number to select the field. Callers keep
 * the group and the two fields they receive and hand the fields back for reading.
 */
#include "RegionModes.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

#include "Durvex_gui_init.h"
#include "Logger.h"
#include "OQDoubleLineEdit.h"

namespace Durvex {

namespace {

// Free functions have no tr() of their own, so the translation context is fixed here; changing it
// would lose existing translations.
QString tr(const char* text) {
    return QCoreApplication::translate("Durvex::RegionModes", text);
}

}  // namespace

QFrame* build_region_modes(QWidget* parent, int modes, QButtonGroup*& group,
                           Orvane::OQDoubleLineEdit*& number_percentile,
                           Orvane::OQDoubleLineEdit*& volume_percentile) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::NoFrame);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    // The frame is parent of the group, the fields and the buttons, so deleting it deletes them
    // all and the caller's pointers dangle.
    group = new QButtonGroup(frame);
    group->setExclusive(true);
    // Both fields are created whatever the number of modes, so both output pointers are set on
    // return.
    number_percentile = new Orvane::OQDoubleLineEdit(frame, 50.0);
    number_percentile->setObjectName("number_percentile");
    volume_percentile = new Orvane::OQDoubleLineEdit(frame, 50.0);
    volume_percentile->setObjectName("volume_percentile");
    const struct {
        const char *text, *tip;
        QWidget* field;  // none: an empty label
    } rows[4] = {
        {"from all original cells",
         "If any of the original cells is in a region, then the upscaled cell is in that region.",
         nullptr},
        {"from original cell number percentile",
         "If the user defined percentile of the original cells is in a region, then the "
         "upscaled cell is in that region.",
         number_percentile},
        {"from original cell volume percentile",
         "If the user defined percentile of the original cell volume is in the region, then the "
         "upscaled cell is in that region.",
         volume_percentile},
        {"from most probable cell region",
         "The upscaled cell is in the most probable region computed from the original cells. If "
         "more than one region have the same frequency, upscaled cell belongs to all these "
         "regions",
         nullptr},
    };
    // With modes at 3 the ids are 0, 1 and 2; anything above 4 stops at the four table rows. No
    // button is checked here, so the initial choice is up to the caller.
    for (int id = 0; id < modes && id < 4; ++id) {
        auto* radio = new QRadioButton(tr(rows[id].text), frame);
        radio->setObjectName(QString("region_mode_%1").arg(id));
        radio->setToolTip(tr(rows[id].tip));
        group->addButton(radio, id);
        grid->addWidget(radio, id, 0);
        grid->addWidget(rows[id].field ? rows[id].field : new QLabel(frame), id, 1);
    }
    return frame;
}

bool region_mode_percentile(int mode, const Orvane::OQDoubleLineEdit* number_percentile,
                            const Orvane::OQDoubleLineEdit* volume_percentile, double& percentile) {
    // Modes without a field keep this 0 and succeed without reading either field.
    percentile = 0;
    if (mode == 1)
        return percentile_field_value(number_percentile, tr("from original cell number percentile"),
                                      percentile);
    // The numbers 1 and 2 and these labels must stay in step with the rows in
    // build_region_modes(), as the message quotes the label to point the user to the field.
    if (mode == 2)
        return percentile_field_value(volume_percentile, tr("from original cell volume percentile"),
                                      percentile);
    return true;
}

bool percentile_field_value(const Orvane::OQDoubleLineEdit* field, const QString& label,
                            double& value) {
    bool ok = false;
    // The output is written even when reading fails, so use it only after a true result.
    value = field->value(&ok);
    if (ok) return true;
    Orvane::Logger::fatal(
        tr("Please type a number in the percentile field of \"%1\"\n").toStdString(),
        label.toStdString());
    return false;
}

}  // namespace Durvex
