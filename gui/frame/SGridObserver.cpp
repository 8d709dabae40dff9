/*
 * Fills a selection list with the names of one kind that the observed grid holds, optionally with
 * an extra entry. A change of grid name looks up the grid, connects to it if it differs and
 * refills the list; the refill reads the observed grid, so the connection has to come first.
 * Disconnecting empties the list.
 */
#include "SGridObserver.h"

#include <algorithm>

#include "DarezerLib.h"
#include "Durvex_gui_init.h"
#include "OQMultiComboBox.h"
#include "SGrid.h"

namespace Durvex {

SGridObserver::SGridObserver(Orvane::OQMultiComboBox* list, const Orvane::CString& kind,
                             const Orvane::CString& extra, bool add_extra, bool extra_first,
                             bool extra_only)
    : list_(list),
      kind_(kind),
      add_extra_(add_extra),
      extra_first_(extra_first),
      extra_(extra),
      extra_only_(extra_only) {}

void SGridObserver::update_gobj(const Orvane::CString& name) {
    Orvane::SGrid* grid = Orvane::DarezerLib::instance()->find_sgrid(name);
    if (grid != observed()) connect(grid);
    update(grid);
}

void SGridObserver::update(Orvane::Component*) {
    if (!list_) return;
    // The selection is read before clearing because it is matched by text against the new names.
    const QStringList before = list_->selectedTexts();
    list_->clear_items();
    auto* grid = dynamic_cast<Orvane::SGrid*>(observed());
    if (!grid) return;
    const QString extra = QString::fromStdString(extra_);
    // The grid's own names are not consulted here, but without an observed SGrid even the extra
    // entry is not shown.
    if (extra_only_) {
        list_->insert_item(extra, 0);
        list_->setSelected(0, true);
        return;
    }
    std::vector<std::string> names = grid->names(kind_);
    // A grid that already holds a name equal to the extra one lists it once, and extra_first_ then
    // has no effect.
    if (add_extra_ && std::find(names.begin(), names.end(), extra_) == names.end()) {
        if (extra_first_)
            names.insert(names.begin(), extra_);
        else
            names.push_back(extra_);
    }
    for (const std::string& n : names) {
        const QString name = QString::fromStdString(n);
        int position;
        // If exactly one text was selected before, the extra entry goes to the top of the list
        // even when extra_first_ is off.
        if (before.size() == 1 && name == extra) {
            list_->insert_item(name, 0);
            position = 0;
        } else {
            list_->insert_item(name);
            position = list_->count() - 1;
        }
        list_->setSelected(before.contains(name) ? position : 0, true);
    }
}

void SGridObserver::disconnect(Orvane::Component* component) {
    GObjObserver::disconnect(component);
    clear();
}

void SGridObserver::insert_item(const Orvane::CString& text, bool at_top) {
    if (list_) list_->insert_item(QString::fromStdString(text), at_top ? 0 : -1);
}

void SGridObserver::insert_item(const char* text, bool at_top) {
    insert_item(Orvane::CString(text ? text : ""), at_top);
}

void SGridObserver::clear() {
    if (list_) list_->clear_items();
}

}  // namespace Durvex
