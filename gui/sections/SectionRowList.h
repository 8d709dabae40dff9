#pragma once
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <vector>

namespace Durvex {

// The owned, ordered rows of a section table, kept in step with the table's rows. A row
// builds its widgets into a table row (build), offers its delete button (remove_button), its
// to value and limit (to_section, allowed_max) and can be limited and moved (update_max,
// set_min). The last row is never removed.
template <class Row>
class SectionRowList {
  public:
    SectionRowList() = default;
    SectionRowList(const SectionRowList&) = delete;
    SectionRowList& operator=(const SectionRowList&) = delete;
    ~SectionRowList() {
        for (Row* row : rows_) delete row;
    }

    long size() const { return long(rows_.size()); }
    Row* at(long i) const { return i >= 0 && i < size() ? rows_[size_t(i)] : nullptr; }
    const std::vector<Row*>& rows() const { return rows_; }
    long index_of(const Row* row) const {
        const auto it = std::find(rows_.begin(), rows_.end(), row);
        return it == rows_.end() ? -1 : long(it - rows_.begin());
    }

    // The first row, into table row 0; it cannot be deleted while it is alone.
    void add_first(QTableWidget* table, Row* row) {
        rows_.push_back(row);
        table->setRowCount(1);
        row->build(table, 0);
        row->remove_button()->setEnabled(false);
        // The spare columns stay out of view.
        for (int c = 0; c < table->columnCount(); ++c)
            table->setColumnHidden(c, table->cellWidget(0, c) == nullptr);
    }

    // `row` goes below `after` (which must be listed), limited as `after` and starting right
    // after it.
    void insert_after(QTableWidget* table, Row* after, Row* row) {
        const long p = index_of(after);
        after->remove_button()->setEnabled(true);
        table->insertRow(int(p + 1));
        row->build(table, int(p + 1));
        row->update_max(after->allowed_max());
        if (after->to_section() > 0) row->set_min(after->to_section());
        rows_.insert(rows_.begin() + (p + 1), row);
    }

    // False when `row` is the last one or not listed.
    bool remove(QTableWidget* table, Row* row) {
        const long p = index_of(row);
        if (rows_.size() <= 1 || p < 0) return false;
        table->removeRow(int(p));
        rows_.erase(rows_.begin() + p);
        delete row;
        if (rows_.size() == 1) rows_.front()->remove_button()->setEnabled(false);
        return true;
    }

  private:
    std::vector<Row*> rows_;
};

}  // namespace Durvex
