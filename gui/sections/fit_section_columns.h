#pragma once

class QLabel;
class QTableWidget;

namespace Durvex {

// Fits a section table to its rows: every shown column holding a row's widget takes the width
// of its widest widget (its header section included), and the table is made wide enough to
// show them all. With header labels above the table (same left edge), the header's words
// (runs of words apart by two blanks or more) stand above their columns, word k above column k,
// and the caption's last run above the column of the header's last word: the labels' word
// spacing widens as far as the widgets need and the columns span the gaps between the words.
void fit_section_columns(QTableWidget* table, QLabel* caption = nullptr, QLabel* header = nullptr);

}  // namespace Durvex
