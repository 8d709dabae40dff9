/*
 * Lays out the table in which sections are typed and tests those sections for overlap. A subclass
 * calls build_table first, since refit_columns works on the table and both labels made there, then
 * fills the rows and hands their bounds to check_overlaps.
 */
#include "OQSGManualAxisEditorMngr.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Durvex_gui_init.h"
#include "Logger.h"
#include "fit_section_columns.h"

namespace Durvex {

OQSGManualAxisEditorMngr::OQSGManualAxisEditorMngr(const QString& axis_name,
                                                   OQSGSectionDialog* dialog)
    : OQSGAxisEditorMngr(axis_name, dialog) {}

void OQSGManualAxisEditorMngr::build_table(QWidget* parent, QVBoxLayout* layout,
                                           const QString& caption, const QString& header) {
    caption_ = new QLabel(caption, parent);
    layout->addWidget(caption_);
    header_ = new QLabel(header, parent);
    layout->addWidget(header_);
    table_ = new QTableWidget(1, 10, parent);
    table_->setObjectName("scrollview");
    // The header label stands above the columns in place of the table's own headers.
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    // Leaves room for five rows of default height, although the table starts with one.
    table_->setMinimumHeight(5 * table_->verticalHeader()->defaultSectionSize());
    layout->addWidget(table_);
}

void OQSGManualAxisEditorMngr::refit_columns() {
    fit_section_columns(table_, caption_, header_);
}

bool OQSGManualAxisEditorMngr::check_overlaps(
    const std::vector<std::pair<int, int>>& sections) const {
    const std::string fatal =
        tr("Section Editor intersection: Read message & please check your data\n").toStdString();
    for (size_t i = 0; i < sections.size(); ++i) {
        const auto [from_i, to_i] = sections[i];
        // Starting at i + 1 tests each pair once and never a section against itself.
        for (size_t j = i + 1; j < sections.size(); ++j) {
            const auto [from_j, to_j] = sections[j];
            // The later row starts at or before row i and reaches its start. Bounds are inclusive,
            // so (5, 8) and (3, 5) collide on 5.
            if (from_j <= from_i && to_j >= from_i) {
                Orvane::Logger::fatal(fatal);
                Orvane::Logger::error(
                    tr("Section Editor %1 from %2 to %3 intersects Section Editor %4 from %5 "
                       "to %6\n")
                        .toStdString(),
                    i + 1, from_i, to_i, j + 1, from_j, to_j);
                return false;
            }
            // The later row starts inside row i: (1, 4) and (4, 6) collide, (1, 4) and (5, 6) do
            // not. The two tests together find every overlap as long as each section has from <=
            // to.
            if (from_j > from_i && from_j <= to_i) {
                Orvane::Logger::fatal(fatal);
                Orvane::Logger::error(
                    tr("Direction %1. Section Editor %2 from %3 to %4 intersects Section "
                       "Editor %5 from %6 to %7\n")
                        .toStdString(),
                    get_axis_direction(), i + 1, from_i, to_i, j + 1, from_j, to_j);
                return false;
            }
        }
    }
    return true;
}

}  // namespace Durvex
