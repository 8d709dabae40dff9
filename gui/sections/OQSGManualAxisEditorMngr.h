#pragma once
#include <utility>
#include <vector>

#include "OQSGAxisEditorMngr.h"

class QLabel;
class QTableWidget;

namespace Durvex {

// An axis whose sections are typed row by row in a table.
class OQSGManualAxisEditorMngr : public virtual OQSGAxisEditorMngr {
  public:
    OQSGManualAxisEditorMngr(const QString& axis_name, OQSGSectionDialog* dialog);

    // True when the sections may be used; otherwise the user has been told why.
    virtual bool check_intersections() = 0;
    // Refits every row to `nodes`, the grid's node count along the axis.
    virtual void update_manual_frame(long nodes) = 0;
    virtual long number_of_sections() const = 0;
    virtual void update_axis() {}

    QTableWidget* table() const { return table_; }
    // Fits the columns to the rows' widgets and the header words to the columns; the rows ask
    // for it whenever a range, and so a widget's width, changes.
    void refit_columns();

  protected:
    // Caption and header labels, then the one-row table the rows build themselves into.
    void build_table(QWidget* parent, QVBoxLayout* layout, const QString& caption,
                     const QString& header);
    // The pairwise overlap tests over 1-based (from, to) sections, in row order; reports the
    // first overlapping pair.
    bool check_overlaps(const std::vector<std::pair<int, int>>& sections) const;

    QTableWidget* table_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* header_ = nullptr;
};

}  // namespace Durvex
