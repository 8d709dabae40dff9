#pragma once
#include <QString>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QSpinBox;
class QTableWidget;
class QToolButton;
class QWidget;

namespace Durvex {
class OQSGSectionDialog;
}

namespace Durvex::Test {

// Opens a dialog as the host does: constructor already run, then build_shell and init with
// the "sgrid" argument (none when `grid` is empty).
void open(OQSGSectionDialog* dialog, const std::string& grid);
// The dialog's window content.
QWidget* content(OQSGSectionDialog* dialog);
QAbstractButton* button(OQSGSectionDialog* dialog, const QString& text);
void click(OQSGSectionDialog* dialog, const QString& text);
QTableWidget* section_table(OQSGSectionDialog* dialog);
// The spin box in a cell of the section table, and the pick button beside it.
QSpinBox* cell_box(OQSGSectionDialog* dialog, int row, int column);
QToolButton* pick_button(OQSGSectionDialog* dialog, int row, int column);
// Chooses an axis as the user does.
void choose_axis(OQSGSectionDialog* dialog, const QString& label);
void set_new_name(OQSGSectionDialog* dialog, const QString& name);
// Deletes every host window left open and runs the pending deletions.
void close_all_windows();
void flush_deletions();
// Commands that reached the executer whose text starts with `prefix`.
std::vector<std::string> commands_starting(const std::string& prefix);

}  // namespace Durvex::Test
