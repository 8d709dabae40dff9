/*
 * Manages the table of subdivide rows for one axis. Building makes the table and then its first
 * row; later the rows themselves ask for additions and removals, and each accepted request ends in
 * a repaint and a cell update. The same row list serves the cell limits, the stratigraphy refresh
 * and the checks on bounds and thickness texts.
 */
#include "OQSGSubdivideAxisEditorMngr.h"

#include "Durvex_gui_init.h"
#include "Logger.h"
#include "OQSGSectionSubdivideEditor.h"

namespace Durvex {

// OQSGAxisEditorMngr is a virtual base, so the most derived class has to initialise it here
// itself.
OQSGSubdivideAxisEditorMngr::OQSGSubdivideAxisEditorMngr(const QString& axis_name,
                                                         OQSGSectionDialog* dialog)
    : OQSGAxisEditorMngr(axis_name, dialog), OQSGManualAxisEditorMngr(axis_name, dialog) {}

// Defined where the row class is complete, because destroying sections_ deletes the rows and the
// header only forward-declares their type.
OQSGSubdivideAxisEditorMngr::~OQSGSubdivideAxisEditorMngr() = default;

bool OQSGSubdivideAxisEditorMngr::build_editor_axis(QWidget* parent, QVBoxLayout* layout) {
    build_table(parent, layout, tr("Sections to be subdivided"),
                tr("    From cell            To cell               Amount     Stratigraphy     "
                   "       Thickness"));
    build_sections_panel();
    return true;
}

bool OQSGSubdivideAxisEditorMngr::build_sections_panel() {
    if (sections_.size() == 0) {
        sections_.add_first(table_, new OQSGSectionSubdivideEditor(this));
        refit_columns();
    }
    return true;
}

void OQSGSubdivideAxisEditorMngr::add_section(OQSGSectionSubdivideEditor* after) {
    if (sections_.index_of(after) < 0) return;
    auto* row = new OQSGSectionSubdivideEditor(this);
    sections_.insert_after(table_, after, row);
    // During insert_after() the row was not yet in sections_, so repaints set off by its own
    // signals could not find it there; the calls from here on can.
    row->update_strati_cb();
    updatePaintedSections();
    updateCells();
}

void OQSGSubdivideAxisEditorMngr::remove_section(OQSGSectionSubdivideEditor* row) {
    if (!sections_.remove(table_, row)) return;
    updatePaintedSections();
    updateCells();
}

void OQSGSubdivideAxisEditorMngr::update_manual_frame(long nodes) {
    if (nodes - 1 <= 0) return;
    // Cells are one fewer than nodes: 11 nodes limit the rows to 10 cells.
    for (OQSGSectionSubdivideEditor* row : sections_.rows()) row->update_max(nodes - 1);
}

void OQSGSubdivideAxisEditorMngr::update_axis() {
    for (OQSGSectionSubdivideEditor* row : sections_.rows()) row->update_strati_cb();
}

bool OQSGSubdivideAxisEditorMngr::check_intersections() {
    std::vector<std::pair<int, int>> bounds;
    for (const OQSGSectionSubdivideEditor* row : sections_.rows())
        bounds.emplace_back(row->from_section(), row->to_section());
    return check_overlaps(bounds);
}

bool OQSGSubdivideAxisEditorMngr::check_thickness_tokens() const {
    for (long i = 0; i < sections_.size(); ++i) {
        const std::string text = sections_.at(i)->thickness().toStdString();
        std::string problem = Orvane::token_problem(text);
        // Exponents count too: "1e+3" is refused because its plus would read as a record
        // separator.
        if (problem.empty() && text.find('+') != std::string::npos) problem = "contains a \"+\"";
        if (problem.empty()) continue;
        Orvane::Logger::fatal(
            tr("Section Editor %1: the thickness \"%2\" %3: please type a single number\n")
                .toStdString(),
            i + 1, text, problem);
        return false;
    }
    return true;
}

}  // namespace Durvex
