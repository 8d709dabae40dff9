/*
 * Drives a section dialog through its real widgets, found by object name, button text or table
 * position. open() must come first, since content() and the lookups built on it go through the
 * shell made there. Lookups return null when nothing matches.
 */
#include "SectionDialogDriver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include "HostFixture.h"
#include "ICommandStub.h"
#include "OQSGSectionDialog.h"
#include "XMQShell.h"

namespace Durvex::Test {

void open(OQSGSectionDialog* dialog, const std::string& grid) {
    dialog->build_shell();
    // The stub lives only until open() returns, so init() has to read its arguments during the
    // call.
    Orvane::ICommandStub stub;
    if (!grid.empty()) stub.set("sgrid", grid);
    dialog->init(&stub);
}

QWidget* content(OQSGSectionDialog* dialog) {
    return dialog->shell()->widget();
}

QAbstractButton* button(OQSGSectionDialog* dialog, const QString& text) {
    for (auto* b : content(dialog)->findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

void click(OQSGSectionDialog* dialog, const QString& text) {
    button(dialog, text)->click();
}

QTableWidget* section_table(OQSGSectionDialog* dialog) {
    return content(dialog)->findChild<QTableWidget*>("scrollview");
}

QSpinBox* cell_box(OQSGSectionDialog* dialog, int row, int column) {
    QWidget* cell = section_table(dialog)->cellWidget(row, column);
    // A cell holds either the spin box itself or a container with the box and its pick button.
    if (auto* box = qobject_cast<QSpinBox*>(cell)) return box;
    return cell ? cell->findChild<QSpinBox*>() : nullptr;
}

QToolButton* pick_button(OQSGSectionDialog* dialog, int row, int column) {
    QWidget* cell = section_table(dialog)->cellWidget(row, column);
    return cell ? cell->findChild<QToolButton*>() : nullptr;
}

void choose_axis(OQSGSectionDialog* dialog, const QString& label) {
    auto* box = content(dialog)->findChild<QComboBox*>("axis_box");
    box->setCurrentIndex(box->findText(label));
    // Qt emits textActivated only for user interaction, not for setCurrentIndex(), so it is
    // emitted by hand.
    emit box->textActivated(label);
}

void set_new_name(OQSGSectionDialog* dialog, const QString& name) {
    content(dialog)->findChild<QLineEdit*>("new_name")->setText(name);
}

void flush_deletions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void close_all_windows() {
    // Windows already waiting in deleteLater() go first; the second flush runs deletions posted
    // while the remaining shells were destroyed.
    flush_deletions();
    for (Orvane::XMQShell* shell : Orvane::XMQShell::shells()) delete shell;
    flush_deletions();
}

std::vector<std::string> commands_starting(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& c : commands())
        if (c.rfind(prefix, 0) == 0) found.push_back(c);
    return found;
}

}  // namespace Durvex::Test
