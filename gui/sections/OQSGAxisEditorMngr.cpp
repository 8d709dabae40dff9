/*
 * Translates an axis label into the direction word used in host commands, and that word back into
 * a number. The word is kept in a reference-counted value that set_axis replaces, and axis() reads
 * it instead of the label. Repaint and recount requests from the sections are passed on to the
 * dialog, or dropped when there is none.
 */
#include "OQSGAxisEditorMngr.h"

#include "Durvex_gui_init.h"
#include "Logger.h"
#include "OQSGSectionDialog.h"
#include "Value.h"

namespace Durvex {

namespace {

void report_unknown_axis() {
    Orvane::Logger::error("Internal error: could not determined axis...\n");
    Orvane::Logger::error("Please report the problem\n");
}

}  // namespace

OQSGAxisEditorMngr::OQSGAxisEditorMngr(const QString& axis_name, OQSGSectionDialog* dialog)
    : axis_name_(axis_name), dialog_(dialog) {
    set_axis();
}

OQSGAxisEditorMngr::~OQSGAxisEditorMngr() {
    if (axis_direction_) axis_direction_->unref();
}

void OQSGAxisEditorMngr::set_axis(const QString& axis_name) {
    axis_name_ = axis_name;
    set_axis();
}

void OQSGAxisEditorMngr::set_axis() {
    std::string direction;
    if (axis_name_ == tr("Axis I"))
        direction = "first axis";
    else if (axis_name_ == tr("Axis J"))
        direction = "second axis";
    else if (axis_name_ == tr("Axis K"))
        direction = "vertical";
    else {
        report_unknown_axis();
        return;
    }
    auto* value = new Orvane::StringValue(direction);
    // One reference is held on the current value: taken here, given back at the next change or in
    // the destructor.
    value->ref();
    if (axis_direction_) axis_direction_->unref();
    axis_direction_ = value;
}

int OQSGAxisEditorMngr::axis() const {
    const std::string direction = get_axis_direction();
    if (direction == "first axis") return 1;
    if (direction == "second axis") return 2;
    if (direction == "vertical") return 3;
    report_unknown_axis();
    return 0;
}

Orvane::CopyCString OQSGAxisEditorMngr::get_axis_direction() const {
    // Without a recognised label so far there is no value, and axis() then ends in its error
    // branch.
    return axis_direction_ ? axis_direction_->get() : Orvane::CopyCString();
}

void OQSGAxisEditorMngr::updatePaintedSections() {
    if (dialog_) dialog_->updatePaintedSections();
}

void OQSGAxisEditorMngr::updateCells() {
    if (dialog_) dialog_->updateCells();
}

}  // namespace Durvex
